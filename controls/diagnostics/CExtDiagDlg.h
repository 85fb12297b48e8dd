#pragma once

#include <map>
#include <string>
#include <vector>

#include "controls/diagnostics/CAnRefListCtrl.h"
#include "controls/diagnostics/CDiaFile.h"
#include "controls/diagnostics/CExtDiagWnd.h"
#include "controls/diagnostics/CSpacedGroupBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TreeView.h"

class CDiagDlg;

// The extended diagnostics dialog. In review mode it reads a diagnostics
// file into its tree of tests and its section store and shows each selected
// test as a chart and a table, the analyser overview or the run's summary;
// Export splits the file into one tab-separated file per screen. A run of
// the tests uses the same dialog, its chart and list, and writes the file
// through the same writer.
class CExtDiagDlg : public platform::Dialog {
public:
    using Strings = std::vector<std::string>;
    using SectionStore = std::map<std::string, Strings>;

    static constexpr int IDD = 210;
    static constexpr int IDC_START = 297;
    static constexpr int IDC_CANCEL = 298;
    static constexpr int IDC_BUTTON_ROW = 299;
    static constexpr int IDC_HELP = 300;
    static constexpr int IDC_LIST = 306;
    static constexpr int IDC_TREE = 307;
    static constexpr int IDC_CHART = 316;
    static constexpr uint32_t kHelpContext = 30010;

    static constexpr int kRunMode = 1;
    static constexpr int kReviewMode = -100;
    static constexpr int kClosing = -9999;
    static constexpr int kTableAndChart = 1;
    static constexpr int kChartOnly = 0;

    explicit CExtDiagDlg(CDiagDlg& host);
    ~CExtDiagDlg() override;

    // Mode 1 a run, -100 review; the start folder of the file dialogs.
    int RunModal(int iMode, const std::string& szStartFolder);
    // Ends the dialog from outside (the diagnostics dialog closing).
    void Abort();

    // The diagnostics file: 1 when a file was chosen (it becomes the
    // dialog's file path), 0 when cancelled.
    int ChooseDiagnosticsFile(bool bSave);
    // Review: reads the chosen file; 1 when the whole file was read.
    int LoadDiagnosticsFile();
    int WriteLine(const std::string& text) { return m_file.WriteLine(text); }

    // Review: shows the selected item of the tree.
    void ShowSelectedSection();
    int CollectGroupSections(const std::string& group, const std::string& parentText,
                             const std::string& itemText, platform::HTREEITEM parent,
                             platform::HTREEITEM item, std::string& title, Strings& rows,
                             Strings& steps, int bWithLabels);
    void ShowCalibrationConstants(const std::string& row);
    void ShowStoredZerosList(const Strings& results);

    // Export: TRUE when files were written.
    int ExportTabFiles(const std::string& diaPath);
    // 1 when the output was written whole, 0 otherwise (an existing output
    // keeps its old content then).
    static int ExportSection(const std::string& outPath, const std::string& key,
                             const std::string& diaPath);

    void SetViewMode(int iView, int iPicture);
    void LayoutControls();

    // What the dialog shows.
    platform::TreeView& GetTree() { return m_tree; }
    CAnRefListCtrl& GetList() { return m_list; }
    CExtDiagWnd& GetChart() { return m_chart; }
    const SectionStore& GetSections() const { return m_sections; }
    const std::string& GetFilePath() const { return m_szFilePath; }
    int GetMode() const { return m_iMode; }
    int GetView() const { return m_iView; }
    float GetAmbient() const { return m_fAmbient; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    // Enter and Escape do nothing: the dialog closes through its buttons.
    void OnOK() override {}
    void OnCancel() override {}

private:
    void OnStart();
    void OnCancelButton();
    void OnTreeSelect();
    void ShowAnalyser(platform::HTREEITEM group, platform::HTREEITEM phase);
    void ShowSummary();
    void ClearAll();
    void SetButtonText(int id, const std::string& text);
    void EnableButton(int id, bool enable);

    CDiagDlg& m_host;
    platform::TreeView m_tree;
    CAnRefListCtrl m_list;
    CSpacedGroupBox m_buttonRow;
    CExtDiagWnd m_chart;
    CDiaFile m_file;
    int m_iMode = kRunMode;
    SectionStore m_sections;
    std::string m_szGroup;
    std::string m_szPhase;
    int m_iPictureId = 0;
    int m_iView = kTableAndChart;
    int m_iPhase = -1;
    int m_iStep = -1;
    std::string m_szFilePath;
    std::string m_szStartFolder;
    // In tenths of a degree.
    float m_fAmbient = 250.0f;
};
