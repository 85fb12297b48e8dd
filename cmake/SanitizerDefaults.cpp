// Linked into every sanitized program (CMakeLists.txt): AddressSanitizer's
// defaults, which ASAN_OPTIONS can still override.
//
// tabrix and sorvik are shared libraries that carry the libraries below them
// (lib/records, lib/settings, platform) as the program does, so clang's
// AddressSanitizer sees a class's vtable registered by two modules at one
// address and, at its strict level 2, stops the program for a broken
// one-definition rule. Level 1 still stops it for two definitions of one name
// that differ in size.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "detect_odr_violation=1";
}
