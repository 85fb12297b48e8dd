#pragma once

#include <span>

// The subcommands of bench_tabrix: each takes the arguments after its name
// and returns the process's exit code.
namespace benchtabrix {

int RunExport(std::span<char*> args);
int RunRecalc(std::span<char*> args);

}  // namespace benchtabrix
