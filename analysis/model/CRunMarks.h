#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/File.h"

// The stretches of plain records a load took at once, kept with the file's
// identity: a later walk of the same file (an export, a recalculation)
// takes such a stretch whole instead of looking for its line ends again,
// which is most of what a walk's own thread does. Kept only while the file
// is the one loaded; a walk of any other file reads it as before.
class CRunMarks {
public:
    // A stretch is at most this long, so that a walk that takes shorter
    // runs than the load still takes whole stretches.
    static constexpr size_t kMostBytes = 32 * 1024;
    static constexpr uint32_t kNone = UINT32_MAX;

    // What a recalculation's stop test needs of a stretch's records, found
    // on the load's workers (CRecalLine::ReadRunRecord).
    struct Facts {
        // Every record is one a recalculation takes as a run, whatever its
        // leaf area.
        bool runRecords = false;
        // And all have the leaf area lar.
        bool oneLar = false;
        float lar = 0.0f;

        // Adds one record's reading. In line: every record of a load for a
        // recalculation comes here.
        void Add(bool runRecord, float recordLar, bool first) {
            if (first) {
                runRecords = runRecord;
                oneLar = runRecord;
                lar = recordLar;
                return;
            }
            runRecords = runRecords && runRecord;
            // A leaf area that is no number equals none, its own neither.
            oneLar = oneLar && runRecord && recordLar == lar;
        }
        // Whether CRecalLine::IsRunRecord(line, lar) holds for every record.
        bool AllRunRecords(const float* leafArea) const {
            return runRecords && (leafArea == nullptr || (oneLar && lar == *leafArea));
        }
    };

    struct Mark {
        // Where the first line starts in the file.
        int64_t start = 0;
        // Through the last line's CR LF.
        uint32_t bytes = 0;
        uint32_t lines = 0;
        // Where the last line starts, from start.
        uint32_t lastStart = 0;
        // The year state (CDataLine::SetYearState) before and after.
        int yearIn = 0;
        int yearOut = 0;
        int monthIn = 0;
        int monthOut = 0;
        Facts facts;

        int64_t End() const { return start + bytes; }
    };

    // A load starts: what was kept goes, new stretches are kept.
    void StartRecording();
    // The stretch's index, or kNone when none is kept (not recording, or no
    // memory: the load goes on without).
    uint32_t Add(const Mark& mark);
    void SetFacts(uint32_t index, const Facts& facts);
    // The load ended well: the stretches belong to the file as it is now.
    void Seal(const platform::File::Identity& file);
    void Clear();

    // A walk starts on the file as it is now: the stretches are kept only
    // if it is the file they were found in.
    void StartWalk(const platform::File::Identity& file);
    bool Usable() const { return m_sealed && !m_marks.empty(); }
    // The stretch that starts at offset, or null; the walk then asks for the
    // next ones in turn.
    const Mark* At(int64_t offset);
    const Mark* Next();
    // Where a walk that found no stretch at offset next meets a stretch's
    // edge (the end of the one offset lies in, or the start of the next);
    // -1 for none.
    int64_t NextEdge(int64_t offset) const;
    // Stretches the walks took since the last load began.
    size_t Taken() const { return m_taken; }
    void CountTaken(size_t count) { m_taken += count; }
    size_t Count() const { return m_marks.size(); }

private:
    std::vector<Mark> m_marks;
    size_t m_cursor = 0;
    size_t m_taken = 0;
    bool m_recording = false;
    bool m_sealed = false;
    platform::File::Identity m_file;
};
