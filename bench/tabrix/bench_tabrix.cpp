// The analysis library's runs without a person, for timing against other
// tools: `bench_tabrix SUBCOMMAND ARGS...`. Each subcommand lives in a file
// of its own beside this one.

#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

#include "bench/tabrix/BenchTabrix.h"

namespace {

struct Subcommand {
    const char* name;
    const char* usage;
    int (*run)(std::span<char*> args);
};

constexpr Subcommand kSubcommands[] = {
    {"export", "export IN OUT [--options FILE]", benchtabrix::RunExport},
    {"recalc",
     "recalc IN OUT [--lar V] [--par V] [--rb V] [--trans V] [--rsfract V] [--flow V] [--info "
     "0|1] [--export FILE]",
     benchtabrix::RunRecalc},
};

int Usage() {
    for (const Subcommand& s : kSubcommands) {
        std::fprintf(stderr, "usage: bench_tabrix %s\n", s.usage);
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    const std::string_view name = argv[1];
    for (const Subcommand& s : kSubcommands) {
        if (name == s.name) {
            return s.run(std::span<char*>(argv + 2, static_cast<size_t>(argc - 2)));
        }
    }
    return Usage();
}
