#pragma once

// The Information dialog in a test: a small owner that loads a data file and
// answers the dialog's UM_SHOW_SESSION_VIEW as the analysis dialogs do, and
// data files written out line by line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/dialogs/CInformationDlg.h"
#include "analysis/model/CRecordFileReader.h"
#include "platform/core/Text.h"
#include "platform/testing/UiFixture.h"

namespace infotest {

inline const std::string kRecord =
    "3\t14\t9\t31\t1\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t180.50\t1"
    "\t26.40\t9.80\t250.10\t1013\t0\r\n";
inline const std::string kColumns =
    ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC\tTL\tPN"
    "\tCI\tATMP\tSC\r\n";

// Lines joined with CR LF, after the file's head line.
inline std::string DataFile(const std::vector<std::string>& lines) {
    std::string s = ";[FILEHEAD]=1\t2\t1\t0\r\n";
    for (const std::string& l : lines) {
        s += l == "R" ? kRecord : l == "COLUMNS" ? kColumns : l + "\r\n";
    }
    return s;
}

// The data-file model's fixtures, beside this module's.
using Lines = std::vector<std::string>;

inline Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One session: the header lines the reader needs before any record, the
// recording type, the structure lines (responses, treatment blocks), then
// the data section's lines ("R" a record).
inline Lines Session(const std::string& key, int recordingType, const Lines& structure,
                     const Lines& data) {
    Lines lines{key + "3\t14\t2024\t9\t30",
                ";[HEADER]",
                ";General=0\t21\t1234\t1.80\t2\tAnna\tanna@example.org",
                ";ProbeInfoGeneral=1\t4\tLeaf\tBroad leaf\t0\t0\t1.00\t2.00\t3.00",
                ";ProbeInfoVars=1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12",
                platform::Format(";Recording=%d\t1.00\t0.00\t0\t0.00", recordingType)};
    return lines + structure + Lines{";[CURRENTDATA]", "COLUMNS"} + data;
}

// The data-file model's fixtures, beside this module's.
inline std::string Fixture(const std::string& name) {
    std::string folder = ORVANE_FIXTURES;
    folder.replace(folder.rfind("dialogs/tests/fixtures"), std::string::npos,
                   "model/tests/fixtures/");
    return folder + name;
}

// A scratch file of this process, removed with the object.
class ScratchFile {
public:
    ScratchFile(const std::string& name, const std::string& bytes)
        : m_path(testing::TempDir() + "info-" + std::to_string(getpid()) + "-" + name) {
        std::ofstream(m_path, std::ios::binary | std::ios::trunc) << bytes;
    }
    ~ScratchFile() { std::remove(m_path.c_str()); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The owner of the open file: opens the Information dialog on a page with
// the current session, and refreshes it for each view the dialog asks for.
class Owner : public platform::Window {
public:
    Owner(platform::Ui& ui, CRecordFileReader& reader, int fileType)
        : platform::Window(ui, "Analysis"), m_reader(reader), m_fileType(fileType) {
        MoveWindow(0, 0, 900, 700);
        On(CInformationDlg::UM_SHOW_SESSION_VIEW, [this](uintptr_t wParam, intptr_t lParam) {
            return static_cast<intptr_t>(
                OnShowSessionView(static_cast<int>(wParam), static_cast<int>(lParam)));
        });
    }

    int OnShowSessionView(int code, int item) {
        views.emplace_back(code, item);
        const int page = CInformationDlg::GetViewPage(code, item, m_reader.GetSessionCount());
        if (page < 0) {
            return 0;
        }
        if (code == CInformationDlg::kViewSession) {
            m_reader.GetSession(item, 1, 1);
        }
        ShowInformation(page, Current());
        return 1;
    }

    // The session the owner shows: the reader's current one, as a test may
    // change it (lines the reader insists on, a recalculation passing it).
    CDataSession Current() const {
        CDataSession session = m_reader.GetCurrentSession();
        if (edit) {
            edit(session);
        }
        return session;
    }

    void ShowInformation(int page, const CDataSession& session) {
        if (!dlg) {
            dlg = std::make_unique<CInformationDlg>(this);
        }
        dlg->SetSession(m_fileType, session, working);
        if (dlg->IsWindow()) {
            return;
        }
        const int remembered = m_reader.GetCurrentSessionIndex();
        for (int i = 0; i < m_reader.GetSessionCount(); ++i) {
            dlg->m_sessionTexts.push_back(platform::Format("Session %d of %d - %s", i + 1,
                                                           m_reader.GetSessionCount(),
                                                           m_reader.GetSessionListText(i).c_str()));
        }
        result = dlg->Run(page, m_reader.GetSessionCount(), m_reader.GetFileName(), "tabrix.hlp");
        taken = dlg->GetGraphRecord();
        dlg.reset();
        m_reader.SetCurrentSessionIndex(remembered);
    }

    std::unique_ptr<CInformationDlg> dlg;
    ViewLimitRecord working{};
    ViewLimitRecord taken{};
    int result = 0;
    std::vector<std::pair<int, int>> views;
    std::function<void(CDataSession&)> edit;

private:
    CRecordFileReader& m_reader;
    int m_fileType;
};

// A loaded file, its owner and the person, on the manual clock.
struct InfoRig : platform::UiFixture {
    CRecordFileReader reader{host, &loop};
    std::unique_ptr<ScratchFile> scratch;
    std::unique_ptr<Owner> owner;

    // A file written from text, or a fixture's path.
    explicit InfoRig(const std::string& text, int fileType = 8000, bool isPath = false) {
        std::string path = text;
        if (!isPath) {
            scratch = std::make_unique<ScratchFile>("file.dat", text);
            path = scratch->Path();
        }
        EXPECT_EQ(reader.Open(path, fileType), 1) << path;
        EXPECT_EQ(reader.Load(nullptr, 0), 1) << path << " status " << reader.GetStatusCode()
                                              << " line type " << reader.GetLineType();
        owner = std::make_unique<Owner>(ui, reader, fileType);
        CProcessingOptions options;
        ViewSettings limits{};
        options.SetDefaultLimits(limits);
        owner->working = limits[fileType == 11000 ? 1 : 0];
    }

    // Opens the dialog on a page with the reader's current session; the
    // script acts on it while it is open.
    void Open(int page, std::function<void(platform::ScriptedHost::DialogScript&)> script) {
        host.ExpectDialog(CInformationDlg::IDD, std::move(script));
        owner->OnShowSessionView(CInformationDlg::kViewOpenPage, page);
    }
};

inline CInformationDlg& Info(platform::Dialog& d) {
    return static_cast<CInformationDlg&>(d);
}

}  // namespace infotest
