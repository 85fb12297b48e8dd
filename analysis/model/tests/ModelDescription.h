/*
 * Writes the state of a CRecordFileReader into one string, so that two loads can be checked with a
 * single comparison. Describe goes from the reader's own counters to the session slots, and for
 * each loaded session on to its header, current items, treatment blocks and measured points; Item
 * and Point write the single entries to the same stream. The points are read from the file, so it
 * must still be readable when Describe is called. Labels stand before most values, which makes a
 * difference easy to place.
 */
#pragma once

// Everything a reader tells of its loaded model, as text, for tests that
// compare two models.

#include <ostream>
#include <sstream>
#include <string>

#include "analysis/model/CRecordFileReader.h"

namespace modeltest {

// Works for every kind of line item through the base class, and so shows only whether and how a
// line was read. The values inside an item are not printed: two items that differ only there give
// the same text.
inline void Item(std::ostream& out, const char* name, const CFileLineItem& item) {
    out << name << " present " << item.IsPresent() << " line " << item.GetLineNumber() << " status "
        << item.GetStatusCode() << "/" << item.GetLineType() << "\n";
}

// The stream keeps its default of six significant digits, so floating values that differ only
// beyond that look equal: 365.2001 prints as 365.2.
inline void Point(std::ostream& out, const GraphPoint& p) {
    const FluorSystemTime& t = p.time;
    out << "  " << t.wYear << "-" << t.wMonth << "-" << t.wDay << " " << t.wHour << ":" << t.wMinute
        << ":" << t.wSecond << " " << p.co2Reference << " " << p.co2Difference << " "
        << p.h2oReference << " " << p.h2oDifference << " " << p.par << " " << p.cuvetteTemperature
        << " " << p.transpiration << " " << p.stomatalConductance << " " << p.leafTemperature << " "
        << p.netPhotosynthesis << " " << p.internalCo2 << "\n";
}

// Everything a reader tells of its model, each session's graph points read
// from the file by the offsets the model holds.
inline std::string Describe(CRecordFileReader& reader) {
    std::ostringstream out;
    out << "mode " << reader.GetMode() << " type " << reader.GetFileType() << " add-on "
        << reader.GetAddOnFlag() << " sessions " << reader.GetSessionCount() << " current "
        << reader.GetCurrentSessionIndex() << " shown " << reader.GetShownSessionIndex()
        << " previous " << reader.GetPreviousLineType() << " status " << reader.GetStatusCode()
        << "/" << reader.GetLineType() << " slots " << reader.GetHeaderSlotCount() << " single "
        << reader.GetSingleSessionWalk() << " last '" << reader.GetLastLine() << "'\n";
    out << "order";
    for (int n = 0; n < CRecordFileReader::kSlotCount; ++n) {
        out << " " << reader.IsOrderAt(n);
    }
    out << "\nrecalculable " << reader.HasRecalculableSession() << " records "
        << reader.HasRecords() << " total " << reader.GetTotalRecordCount() << "\n";
    // Runs over all slots, not only the loaded sessions, so that a record count or list text left
    // in an unused slot shows up as a difference too.
    for (int i = 0; i < CRecordFileReader::kMaxSessions; ++i) {
        out << "session " << i << " records " << reader.GetSessionRecordCount(i) << " list '"
            << reader.GetSessionListText(i) << "'\n";
        // The session itself is asked for only below the session count; slots above it have just
        // the line written before.
        if (i >= reader.GetSessionCount()) {
            continue;
        }
        const CDataSession s = reader.GetSession(i, 0, 0);
        out << " index " << s.GetIndex() << " pass " << s.GetPassRecordCount() << " count "
            << s.GetRecordCount() << " section " << s.GetSectionKind() << " recalculable "
            << s.IsRecalculable() << " started " << s.IsDataStarted() << " closed "
            << s.IsHeaderClosed() << " kfl " << s.GetKflResultCount() << " offset "
            << s.GetFileOffset() << " recording " << s.GetRecordingType() << " blocks "
            << s.GetTrtBlockCount() << "/" << s.GetCurrentTrtBlockIndex() << " responses "
            << s.GetResponseBlockCount() << "/" << s.GetCurrentResponseBlockIndex() << " level "
            << s.GetCurrentBatchLevel() << " batch levels " << s.GetBatchResponse().GetLevelCount()
            << " step " << s.GetPointStep() << " recalculated " << s.GetRecalculatedPointCount()
            << "/" << s.GetRecalculatedPointCounter() << " pairs "
            << s.GetMeasurementPairs().GetSize() << " status " << s.GetStatusCode() << "/"
            << s.GetLineType() << "\n";
        // The header is a reference into s, so s has to stay alive while the items below are
        // written.
        const CSessionHeader& h = s.Header();
        Item(out, " general", h.General());
        Item(out, " session time", h.SessionTime());
        Item(out, " probe general", h.ProbeInfoGeneral());
        Item(out, " probe vars", h.ProbeInfoVars());
        Item(out, " header comment", h.Comment());
        Item(out, " recording", h.Recording());
        Item(out, " closed system info", h.ClosedSystemInfo());
        // Some kinds of line exist both in the header and as the session's current item. The word
        // header in the label keeps the two apart, as with the settings, the comment and the two
        // controls.
        Item(out, " header settings", h.SystemSettings());
        Item(out, " add-on", h.AddOn());
        Item(out, " header control b2", h.ControlB2());
        Item(out, " header control b4", h.ControlB4());
        Item(out, " comment", s.GetCurrentComment());
        Item(out, " settings", s.GetSystemSettings());
        Item(out, " control b2", s.GetControlB2());
        Item(out, " control b4", s.GetControlB4());
        Item(out, " steady", s.GetSteadyPn());
        Item(out, " closed system settings", s.GetClosedSystemSettings());
        Item(out, " response control", s.GetResponseControl());
        Item(out, " recal vars", s.GetRecalcVars());
        Item(out, " treatment", s.GetCurrentTreatment());
        CTrtBlockArray blocks;
        s.GetTreatmentBlocks(blocks);
        for (int b = 0; b < blocks.GetSize(); ++b) {
            const CTrtBlockItem& block = blocks[b];
            Item(out, " block", block);
            out << "  number " << block.GetBlockNumber() << " '" << block.GetName() << "' owner "
                << block.GetOwnerNumber() << " at " << block.GetCurrentIndex() << " of "
                << block.GetTreatmentCount() << "\n";
            for (const CTrtBlockInfoItem& info : block.GetTreatments()) {
                Item(out, "  info", info);
            }
        }
        // The count is written ahead of the points themselves, so a session whose points could not
        // all be read differs from one that has fewer.
        out << " measured " << s.GetMeasuredPointCount() << "\n";
        for (const GraphPoint& p : s.GetMeasuredPoints()) {
            Point(out, p);
        }
    }
    return out.str();
}

}  // namespace modeltest
