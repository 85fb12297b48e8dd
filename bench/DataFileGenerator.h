#pragma once

#include <cstdint>
#include <set>
#include <string>

// Data files of a given size for the benchmarks, as a key-press recording
// writes them: a head line, then sessions with their header lines and
// records, a treatment and a comment every hundred records.
struct DataFileShape {
    // About this many bytes of records in all, shared by the sessions that
    // hold data.
    int64_t bytes = 1 << 20;
    int sessions = 10;
    // Numbers (from 1) of the sessions that hold no record.
    std::set<int> emptySessions;
    // As another recorder writes them: records of four probe types, a
    // clock that runs over days and months, treatments and comments at odd
    // intervals, and every record with a leaf area of its own (each leaf
    // measured has its own), which an overridden leaf area pauses at.
    bool varied = false;
};

// Writes the file at path (replacing it) and returns the number of records.
int64_t GenerateDataFile(const std::string& path, const DataFileShape& shape);

// A path for a benchmark's file in the temporary folder, unique to this run.
std::string BenchDataPath(const std::string& name);
