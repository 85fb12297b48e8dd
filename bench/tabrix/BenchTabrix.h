#pragma once

#include <memory>
#include <span>
#include <string>

class CRecordFileReader;

// The subcommands of bench_tabrix: each takes the arguments after its name
// and returns the process's exit code.
namespace benchtabrix {

int RunExport(std::span<char*> args);
int RunRecalc(std::span<char*> args);

// Exports a loaded file as the export dialog would (its type by the
// extension), with an options file's choices or the defaults; the exit code.
// built: the model of the file built while it was written, taken as the
// dialog takes it instead of a load.
int ExportFile(const std::string& in, const std::string& out, const char* optionsFile,
               const std::shared_ptr<CRecordFileReader>& built = nullptr);

}  // namespace benchtabrix
