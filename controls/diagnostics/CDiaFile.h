#pragma once

#include <string>

#include "platform/core/Clock.h"
#include "platform/core/File.h"

// The diagnostics file (.dia) that an extended diagnostics run writes: plain
// text, CR LF line ends, head lines that begin with ';' and tab-separated rows
// that begin with their screen key. The writer keeps one file open; the line
// formats are static so that a run and the tests build the same bytes.
class CDiaFile {
public:
    // The control's version, written into the software row.
    static constexpr int kVersionMajor = 1;
    static constexpr int kVersionMinor = 7;
    static constexpr int kVersionBuild = 0;
    static constexpr int kMinuteId = 100;

    // Creates (or truncates) the file; false when it cannot be.
    bool Create(const std::string& path);
    void Close() { m_file.Close(); }
    bool IsOpen() const { return m_file.IsOpen(); }
    // 1 when written (an empty text is written as nothing), 0 without an
    // open file or when the write failed. A text with line feeds but no
    // CR LF gets CR LF line ends.
    int WriteLine(const std::string& text);

    // "MM/DD/YYYY hh:mm:ss" of the clock's wall time in UTC.
    static std::string GetUtcTimeStamp(const platform::Clock& clock);
    // The save dialog's default name (without ".dia"): serial number and
    // the UTC date.
    static std::string DefaultFileName(int iSerialNumber, const platform::Clock& clock);
    // One line for the comment row: a typed backslash-n is doubled, line
    // breaks become backslash-n, tabs backslash-t.
    static std::string EscapeComment(const std::string& comment);
    // The reverse, as the summary shows it (a tab as four blanks).
    static std::string UnescapeComment(const std::string& escaped);

    // Head lines.
    static std::string TitleLine(const std::string& title);
    // The four version sections: software, hardware, calibration, comment.
    static std::string SoftwareSection(const std::string& timeStamp);
    static std::string HardwareSection(const std::string& timeStamp, const std::string& hardware);
    static std::string CalibrationSection(const std::string& timeStamp, const std::string& factors);
    static std::string CommentSection(const std::string& timeStamp, const std::string& comment);
    // The whole head of a run: title and the four version sections.
    static std::string Head(const std::string& timeStamp, const std::string& hardware,
                            const std::string& factors, const std::string& comment);
    static std::string SectionLine(const std::string& key, const std::string& group,
                                   const std::string& label);
    static std::string StoredZeroColumns();
    // The column line of screen 1 to 5.
    static std::string ColumnLine(int iScreen);

    // Rows: iId 0 for a sample, 100 for the minute row after 38 of them.
    static std::string StoredZeroRow(int iIndex, float fRZH, float fAZH, float fRZC, float fAZC,
                                     int iDay, int iMonth, int iHour);
    static std::string D1Row(int iId, const std::string& timeStamp, int iMode, float fRMH,
                             float fAMH, float fRMC, float fAMC, float fRFlow, float fAFlow,
                             float fALT, float fATMP, float fPDIFF);
    static std::string D2Row(int iId, const std::string& timeStamp, float fTAMB, float fTCUV,
                             float fTLEAF, float fTBLENDER, float fRAD, int iHQVState, int iProbe);
    static std::string D3Row(int iId, const std::string& timeStamp, float fANFlow, float fRFlow,
                             float fSamDrv, float fFFlow, float fCFlow, float fFlow, float fFlowSet,
                             float fFlowCN, float fCO2CN, float fMBCN);
    static std::string D4Row(int iId, const std::string& timeStamp, float fPARM, float fTCUV,
                             float fLTCN1, float fLTCN2, float fTLCN, int iTPOL);
    static std::string D5Row(int iId, const std::string& timeStamp, float fBOARDV, float fHQVV,
                             float fLBAT, float fRBAT, int iGKQBAT);

private:
    platform::File m_file;
};
