#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/model/CDataSession.h"
#include "analysis/model/CProcessingOptions.h"
#include "analysis/model/CRecordFileReader.h"
#include "platform/device/Launcher.h"
#include "platform/ui/Dialog.h"

class CInformationDlg;

// The common base of the recalculation and export dialogs: the data-file
// reader they work on, the options file and its graph limits, the output
// viewer settings, the Information dialog on a session, and the quick check
// of a file the reader refused.
//
// Several operations answer with message-box values: 6 done, 7 failed,
// 2 cancelled or nothing to do.
class CAnalysisDlg : public platform::Dialog {
public:
    static constexpr int kDone = 6;
    static constexpr int kFailed = 7;
    static constexpr int kCancelled = 2;

    // File types.
    static constexpr int kDataFile = 8000;
    static constexpr int kDumpFile = 9000;
    static constexpr int kRecalculatedFile = 10000;
    static constexpr int kClosedSystemFile = 11000;

    // OptionsFileDialog kinds.
    static constexpr int kOptionsOpen = 0;
    static constexpr int kOptionsSaveAs = 1;
    static constexpr int kOptionsSaveAsSecond = 2;
    static constexpr int kOptionsCreate = 4;

    // parent: not null.
    CAnalysisDlg(const platform::DialogTemplate& tmpl, platform::Window* parent);
    CAnalysisDlg(const platform::DialogTemplate& tmpl, platform::Ui& ui);
    ~CAnalysisDlg() override;

    // UM_SHOW_SESSION_VIEW: 1 handled, 0 not.
    int OnShowSessionView(int code, int item);
    void ShowInformation(int fileType, int page, const CDataSession& session);
    void FillSessionList(std::vector<std::string>& list) const;

    void SetGraphLimits(int fileType, const ViewSettings& limits);
    void SelectGraphRecord(int newFileType, int oldFileType, int store);
    int TakeGraphRecord(const ViewLimitRecord& record);

    int LoadOptions(CProcessingOptions& options, std::string& path);
    // 1 chosen, 0 not; kind 2 writes the choice to secondPath.
    int OptionsFileDialog(std::string& path, std::string* secondPath, int kind);
    void ApplyOptions(const CProcessingOptions& options, const std::string& path);
    // 0 when the program path is too long for the options file: it is then
    // not stored at all (a cut path would name another program), and the
    // caller must not save.
    int StoreOptions(CProcessingOptions& options) const;
    // Taken by value: callers pass the options file string that it clears.
    int OptionsFileMissing(std::string path);
    void EditViewerOptions();

    int LaunchOutput(const std::string& outputFile);
    void AskDeleteOutput(const std::string& reason, const std::string& outputFile);
    int RunQuickCheck(int fileType, const std::string& file, int editorType, int editorSpecific);
    // What the last RunQuickCheck did, for the step a dialog offers next.
    struct QuickCheckOutcome {
        int result = 0;
        // The files a split wrote, in order; none when the file was not split.
        std::vector<std::string> splitFiles;
        // The file itself was cleaned up (its empty sessions removed).
        bool cleanedUp = false;
    };
    const QuickCheckOutcome& GetQuickCheckOutcome() const { return m_checkOutcome; }
    // After a load that failed: when it met a second file head (two data
    // files one after the other, which no load reads), offers the quick
    // check's split at the heads; true when it asked, so that the load's own
    // error needs no report.
    bool OfferSplitAtHeads(const CRecordFileReader& reader, int fileType, const std::string& file,
                           int editorType);

    void SetMenuItemState(uint32_t id, int enable, int check);
    static int HasBits(uint32_t value, uint32_t mask) { return (value & mask) == mask ? 1 : 0; }

    // The programs that open output files; the system's unless a test sets
    // its own (not owned).
    void SetLauncher(platform::Launcher* launcher) { m_launcher = launcher; }

    // Read by the derived dialogs and tests.
    CRecordFileReader& GetReader() { return *m_reader; }
    const std::string& GetOptionsFile() const { return m_szOptionsFile; }
    int GetFileType() const { return m_iFileType; }
    const ViewLimitRecord& GetWorkingGraphRecord() const { return m_WorkingGraphRecord; }
    const ViewSettings& GetGraphRecords() const { return m_GraphRecords; }
    int GetOptionsChanged() const { return m_bOptionsChanged; }
    CInformationDlg* GetInformationDlg() const { return m_pInfoDlg.get(); }

    std::string m_szHelpFile;
    std::string m_szUserDir;
    int m_bUseNamedProgram = 0;
    int m_bUseSpreadsheet = 0;
    std::string m_szProgramPath;

protected:
    // The cause of an options file's failed save or create, as a line of
    // its own after the message (nothing when no file error caused it).
    static std::string CauseLine(const CProcessingOptions& options);
    // Why an options file was refused before it was read (no regular file,
    // far too large), as a line of its own; nothing for any other status.
    static std::string RefusalLine(int status);
    void DoDataExchange(platform::DataExchange& dx) override { (void)dx; }
    void ForgetQuickCheckOutcome() { m_checkOutcome = QuickCheckOutcome{}; }
    // The session as the Information dialog is to show it (a copy of the
    // reader's); a derived dialog adds what the reader gave up.
    virtual void CompleteShownSession(CDataSession& session) { (void)session; }
    static int GraphIndex(int fileType) { return fileType == kClosedSystemFile ? 1 : 0; }
    static bool IsFileType(int fileType);
    // The person, for the derived dialogs' file dialogs.
    platform::Host& GetHost() const;

    std::unique_ptr<CInformationDlg> m_pInfoDlg;
    std::unique_ptr<CRecordFileReader> m_reader;
    std::string m_szOptionsFile;
    int m_iFileType = kDataFile;
    ViewLimitRecord m_WorkingGraphRecord{};
    ViewSettings m_GraphRecords{};
    int m_bOptionsChanged = 0;

private:
    void Init(platform::Ui& ui);
    void OnDestroy();

    platform::Ui* m_ui = nullptr;
    platform::Launcher* m_launcher = nullptr;
    QuickCheckOutcome m_checkOutcome;
};
