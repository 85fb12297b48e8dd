/*
 * Builds the text of a tab-separated diagnostics file and writes it to disk. The formatting
 * methods just return strings; Create and WriteLine alone use the file, and Create must succeed
 * before WriteLine can store anything. Titles and column headings start with a semicolon, while
 * data rows start with a key such as DV or D1. Lines are built with a bare line feed, which
 * WriteLine turns into CR LF.
 */
#include "controls/diagnostics/CDiaFile.h"

#include <ctime>

#include "platform/core/FileException.h"
#include "platform/core/Text.h"

namespace {

double D(float f) {
    return static_cast<double>(f);
}

std::tm UtcTime(const platform::Clock& clock) {
    const std::time_t now = clock.WallTime();
    std::tm utc{};
    gmtime_r(&now, &utc);
    return utc;
}

// Replaces every `from` by `to`, again and again until none is left.
std::string ReplaceUntilGone(std::string text, const std::string& from, const std::string& to) {
    // Each search starts again at the beginning, so a match formed by an earlier replacement is
    // found too. The loop ends only if `to` does not contain `from`, which holds for the calls in
    // UnescapeComment.
    for (;;) {
        const size_t at = text.find(from);
        if (at == std::string::npos) {
            return text;
        }
        text.replace(at, from.size(), to);
    }
}

// Replaces every `from` by `to` in one pass.
std::string ReplaceOnce(const std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    size_t start = 0;
    for (;;) {
        // The search goes on behind the replaced part, so `to` may contain `from`, as it does when
        // EscapeComment doubles a backslash. `from` must not be empty, or the search would never
        // advance.
        const size_t at = text.find(from, start);
        if (at == std::string::npos) {
            out.append(text, start, std::string::npos);
            return out;
        }
        out.append(text, start, at - start);
        out += to;
        start = at + from.size();
    }
}

}  // namespace

bool CDiaFile::Create(const std::string& path) {
    // Closes the file of an earlier Create, so that one object can write several files in turn.
    m_file.Close();
    return m_file.Open(path, platform::File::modeCreate | platform::File::modeWrite);
}

int CDiaFile::WriteLine(const std::string& text) {
    // Empty text counts as written even when no file is open, so the empty result of ColumnLine
    // for an unknown screen is no error.
    if (text.empty()) {
        return 1;
    }
    if (!m_file.IsOpen()) {
        return 0;
    }
    // Text that already holds a CR LF is written unchanged, since converting it would give CR CR
    // LF. Otherwise "a\nb\n" becomes "a\r\nb\r\n".
    const std::string bytes =
        text.find("\r\n") == std::string::npos && text.find('\n') != std::string::npos
            ? ReplaceOnce(text, "\n", "\r\n")
            : text;
    // A failed write is reported as 0, like a file that is not open, so callers check the result
    // instead of catching the exception.
    try {
        m_file.Write(bytes);
    } catch (const platform::FileException&) {
        return 0;
    }
    return 1;
}

std::string CDiaFile::GetUtcTimeStamp(const platform::Clock& clock) {
    const std::tm t = UtcTime(clock);
    // tm_mon counts from 0 and tm_year from 1900, hence the two additions.
    return platform::Format("%02d/%02d/%04d %02d:%02d:%02d", t.tm_mon + 1, t.tm_mday,
                            t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
}

std::string CDiaFile::DefaultFileName(int iSerialNumber, const platform::Clock& clock) {
    const std::tm t = UtcTime(clock);
    // Serial number 42 on 5 March 2024 gives "2042_03052024_". The widths are minimums, so a
    // serial number of four digits is written in full.
    return platform::Format("2%03d_%02d%02d%02d_", iSerialNumber, t.tm_mon + 1, t.tm_mday,
                            t.tm_year + 1900);
}

std::string CDiaFile::EscapeComment(const std::string& comment) {
    // Typed backslash-n pairs are doubled before real line breaks turn into such pairs; in the
    // other order the two could not be told apart. Tabs are escaped as well, because a tab would
    // start a new field in the row.
    std::string text = ReplaceOnce(comment, "\\n", "\\\\n");
    text = ReplaceOnce(text, "\r\n", "\\n");
    return ReplaceOnce(text, "\t", "\\t");
}

std::string CDiaFile::UnescapeComment(const std::string& escaped) {
    // A typed backslash-n was written doubled: it passes through a tab so
    // that the line breaks can come back first.
    std::string text = ReplaceUntilGone(escaped, "\\\\n", "\t");
    text = ReplaceUntilGone(text, "\\n", "\r\n");
    // The tabs found here are the placeholders from the first step, provided the escaped text held
    // no real tab. EscapeComment ensures that.
    text = ReplaceUntilGone(text, "\t", "\\n");
    // An escaped tab comes back as four spaces, so a comment with tabs does not return exactly as
    // it was typed.
    return ReplaceUntilGone(text, "\\t", "    ");
}

std::string CDiaFile::TitleLine(const std::string& title) {
    return ";" + title + "\n";
}

std::string CDiaFile::SoftwareSection(const std::string& timeStamp) {
    // The minor and build numbers are padded to two digits: 2, 3 and 7 give 2.03.07.
    return platform::Format(";DV\tVersions\tSoftware\nDV\t100\t%s\t%d.%02d.%02d\n",
                            timeStamp.c_str(), kVersionMajor, kVersionMinor, kVersionBuild);
}

std::string CDiaFile::HardwareSection(const std::string& timeStamp, const std::string& hardware) {
    return ";DV\tVersions\tHardware\nDV\t100\t" + timeStamp + "\t" + hardware + "\n";
}

std::string CDiaFile::CalibrationSection(const std::string& timeStamp, const std::string& factors) {
    return ";DV\tVersions\tCalibration\nDV\t100\t" + timeStamp + "\t" + factors + "\n";
}

std::string CDiaFile::CommentSection(const std::string& timeStamp, const std::string& comment) {
    // Escaping keeps a comment of several lines within its single data row.
    const std::string text = comment.empty() ? "No comments made" : EscapeComment(comment);
    return ";DV\tVersions\tComment\nDV\t100\t" + timeStamp + "\t" + text + "\n";
}

std::string CDiaFile::Head(const std::string& timeStamp, const std::string& hardware,
                           const std::string& factors, const std::string& comment) {
    return TitleLine("Extended Diagnostics") + SoftwareSection(timeStamp) +
           HardwareSection(timeStamp, hardware) + CalibrationSection(timeStamp, factors) +
           CommentSection(timeStamp, comment);
}

std::string CDiaFile::SectionLine(const std::string& key, const std::string& group,
                                  const std::string& label) {
    return ";" + key + "\t" + group + "\t" + label + "\n";
}

std::string CDiaFile::StoredZeroColumns() {
    // These rows share the key D1 with screen 1 but have 7 fields instead of 13, so the heading
    // above them tells which kind they are.
    return ";D1\tID\tPELNO Time\tRZH\tAZH\tRZC\tAZC\n";
}

std::string CDiaFile::ColumnLine(int iScreen) {
    // Each heading lists its columns in the order in which the matching row method, D1Row to
    // D5Row, writes them. A field added or moved in one must be changed in the other too.
    switch (iScreen) {
        case 1:
            return ";D1\tID\tTime\tZMode\tRZH\tAZH\tRZC\tAZC\tRFlow\tAFlow\tANT\tATMP\tPDiff\n";
        case 2:
            return ";D2\tID\tTime\tTAMB\tTCUV\tTLEAF\tTBLENDER\tRAD\tHQVState\tProbe\n";
        case 3:
            // The compiler joins the adjacent literals, so the split name reads CO2CN in the file.
            return ";D3\tID\tTime\tANFlow\tRFlow\tSamDrv\tFFlow\tCFlow\tFlow\tFlowSet\tFlowCN\tCO2C"
                   "N"
                   "\tMBCN\n";
        case 4:
            return ";D4\tID\tTime\tPARM\tTCUV\tLTCN1\tLTCN2\tTLCN\tTPOL\n";
        case 5:
            return ";D5\tID\tTime\tBOARDV\tHQVV\tLBAT\tRBAT\tGKQBAT\n";
        default:
            return {};
    }
}

std::string CDiaFile::StoredZeroRow(int iIndex, float fRZH, float fAZH, float fRZC, float fAZC,
                                    int iDay, int iMonth, int iHour) {
    // The stored time has no minutes or seconds, so zeros fill them. The day comes before the
    // month, unlike in GetUtcTimeStamp: hour 14 on 5 March gives "5/3 14:00:00".
    const std::string time = platform::Format("%d/%d %d:00:00", iDay, iMonth, iHour);
    return platform::Format("D1\t%d\t%s\t%.0f\t%.0f\t%.0f\t%.0f\n", iIndex, time.c_str(), D(fRZH),
                            D(fAZH), D(fRZC), D(fAZC));
}

std::string CDiaFile::D1Row(int iId, const std::string& timeStamp, int iMode, float fRMH,
                            float fAMH, float fRMC, float fAMC, float fRFlow, float fAFlow,
                            float fALT, float fATMP, float fPDIFF) {
    // Readings are rounded to whole numbers, so 12.6 is written as 13.
    return platform::Format(
        "D1\t%d\t%s\t%d\t%.0f\t%.0f\t%.0f\t%.0f\t%.0f\t%.0f\t%.0f\t%.0f\t%.0f\n", iId,
        timeStamp.c_str(), iMode, D(fRMH), D(fAMH), D(fRMC), D(fAMC), D(fRFlow), D(fAFlow), D(fALT),
        D(fATMP), D(fPDIFF));
}

std::string CDiaFile::D2Row(int iId, const std::string& timeStamp, float fTAMB, float fTCUV,
                            float fTLEAF, float fTBLENDER, float fRAD, int iHQVState, int iProbe) {
    return platform::Format("D2\t%d\t%s\t%.0f\t%.0f\t%.0f\t%.0f\t%.0f\t%d\t%d\n", iId,
                            timeStamp.c_str(), D(fTAMB), D(fTCUV), D(fTLEAF), D(fTBLENDER), D(fRAD),
                            iHQVState, iProbe);
}

std::string CDiaFile::D3Row(int iId, const std::string& timeStamp, float fANFlow, float fRFlow,
                            float fSamDrv, float fFFlow, float fCFlow, float fFlow, float fFlowSet,
                            float fFlowCN, float fCO2CN, float fMBCN) {
    std::string row = platform::Format("D3\t%d\t%s", iId, timeStamp.c_str());
    // The order in the braces is the column order of screen 3. Every value brings its own leading
    // tab, which leaves none before the line feed.
    for (float f :
         {fANFlow, fRFlow, fSamDrv, fFFlow, fCFlow, fFlow, fFlowSet, fFlowCN, fCO2CN, fMBCN}) {
        row += platform::Format("\t%.0f", D(f));
    }
    return row + "\n";
}

std::string CDiaFile::D4Row(int iId, const std::string& timeStamp, float fPARM, float fTCUV,
                            float fLTCN1, float fLTCN2, float fTLCN, int iTPOL) {
    return platform::Format("D4\t%d\t%s\t%.0f\t%.0f\t%.0f\t%.0f\t%.0f\t%d\n", iId,
                            timeStamp.c_str(), D(fPARM), D(fTCUV), D(fLTCN1), D(fLTCN2), D(fTLCN),
                            iTPOL);
}

std::string CDiaFile::D5Row(int iId, const std::string& timeStamp, float fBOARDV, float fHQVV,
                            float fLBAT, float fRBAT, int iGKQBAT) {
    // The last field is an int and takes %d; the format, the arguments and the heading of screen 5
    // must stay in step.
    return platform::Format("D5\t%d\t%s\t%.0f\t%.0f\t%.0f\t%.0f\t%d\n", iId, timeStamp.c_str(),
                            D(fBOARDV), D(fHQVV), D(fLBAT), D(fRBAT), iGKQBAT);
}
