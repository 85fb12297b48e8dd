#pragma once

#include <span>
#include <string>

// The subcommands of bench_tabrix: each takes the arguments after its name
// and returns the process's exit code.
namespace benchtabrix {

int RunExport(std::span<char*> args);
int RunRecalc(std::span<char*> args);

// Exports a loaded file as the export dialog would (its type by the
// extension), with an options file's choices or the defaults; the exit code.
int ExportFile(const std::string& in, const std::string& out, const char* optionsFile);

}  // namespace benchtabrix
