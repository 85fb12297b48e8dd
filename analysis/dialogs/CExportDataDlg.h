#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "analysis/dialogs/CAnalysisDlg.h"
#include "analysis/dialogs/ExportFlags.h"
#include "platform/ui/ComboBox.h"

class CProcessingOptions;

// "Export Data": opens one recorded file (data, recalculated, dump or
// closed-system file), lists its sessions, lets the user choose the columns,
// the file information and the formats, and exports it into a tab- or
// comma-separated text file, as often as wanted ("&Repeat"). The choices are
// kept per file-type group in the options file.
class CExportDataDlg : public CAnalysisDlg {
public:
    static constexpr uint32_t IDD = 2011;
    static constexpr uint32_t kIdDone = 2053;
    static constexpr uint32_t kIdExport = 1009;
    static constexpr uint32_t kIdInfo = 1008;
    static constexpr uint32_t kIdHelp = 1005;
    static constexpr uint32_t kIdStatus = 2062;
    static constexpr uint32_t kIdDataFormat = 1036;
    static constexpr uint32_t kIdDateFormat = 2064;
    static constexpr uint32_t kIdDefined = 1035;
    static constexpr uint32_t kIdDataOnly = 1040;
    static constexpr uint32_t kIdSessionInfo = 1039;
    static constexpr uint32_t kIdBodyInfo = 1052;
    static constexpr uint32_t kIdSessionOptions = 1041;
    static constexpr uint32_t kIdBodyOptions = 1053;
    static constexpr uint32_t kIdCalculatedGroup = 1088;
    static constexpr uint32_t kIdEnvironmentGroup = 1089;
    // Menu 2012.
    static constexpr uint32_t kCmdOpen = 32774;
    static constexpr uint32_t kCmdClose = 32775;
    static constexpr uint32_t kCmdLoad = 32777;
    static constexpr uint32_t kCmdSave = 32778;
    static constexpr uint32_t kCmdSaveAs = 32779;
    static constexpr uint32_t kCmdEditOptions = 32783;
    static constexpr uint32_t kCmdHelp = 32776;
    static constexpr uint32_t kHelpContext = 55020;
    // The dialog's own message that opens the first file once it is shown.
    static constexpr uint32_t UM_OPEN_FIRST = 0x7A1;

    // One field check box: its control, its bit, its label for closed-system
    // files and for others.
    struct FieldBox {
        uint32_t id;
        int32_t bit;
        const char* closedLabel;
        const char* label;
    };
    static const std::array<FieldBox, 23>& FieldBoxes();

    explicit CExportDataDlg(platform::Ui& ui);
    explicit CExportDataDlg(platform::Window* parent);

    virtual int Run(const std::string& userDir, const std::string& optionsFile,
                    const std::string& helpFile, int fileType, const std::string& initialFile);
    // Before Run: the model built of a file while it was written, taken
    // instead of a load when the dialog opens that very file, unchanged.
    void OfferBuiltModel(std::shared_ptr<CRecordFileReader> built) {
        m_builtModel = std::move(built);
    }

    // What the defined options entry does to the field flags of a file type.
    static int32_t ApplyDefined(const std::string& entry, int fileType, int32_t flags);
    // The check before an export: the refusal's text, empty when allowed.
    static std::string CheckChoices(int32_t fieldFlags, int32_t infoFlags);

    // State read by tests and the entry point.
    const std::string& GetDataFile() const { return m_szDataFile; }
    const std::string& GetOutputFile() const { return m_szOutputFile; }
    int IsFileReady() const { return m_bFileReady; }
    int GetExportCount() const { return m_iExportCount; }
    int GetErrorCode() const { return m_iErrorCode; }
    ExportChoices GetChoices() const;
    int32_t GetGroupFieldFlags(int group) const {
        return m_fieldGroups[static_cast<size_t>(group)];
    }
    int32_t GetGroupInfoFlags(int group) const { return m_infoGroups[static_cast<size_t>(group)]; }

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnInitMenuPopup(platform::Menu& popup, uint32_t index, bool sysMenu) override;

private:
    void Bind();
    static int GroupOf(int fileType);
    void Refresh();
    void ShowFieldFlags();
    void ShowInfoFlags();
    void FillDefinedOptions();
    bool CloseCheck();
    void OpenFile(bool fromMenu);
    bool OpenFileDialog();
    // After the quick check of a file that would not load (checked): says
    // what the check did, and offers the Open dialog on the file to export
    // next (the first part of a split, or the file cleaned up). untouched:
    // the status when the check wrote nothing; empty keeps the status.
    void OfferCheckedFile(const std::string& checked, const std::string& untouched);
    void Export();
    int RunExport();
    void OnDone();
    void OnFieldBox(uint32_t id, int32_t bit);
    void OnInfoBox(uint32_t id, int32_t bit);
    void OnSessionOptions();
    void OnBodyOptions();
    void OnDefined();
    void OnFormatChanged();
    void OnInfo();
    void SetStatus(const std::string& text);
    void EnableExportButtons();

    int SaveOptionsFile();
    void LoadOptionsFile();
    void SaveOptionsAs();
    void TakeOptions(const CProcessingOptions& options, const std::string& path);
    int PutOptions(CProcessingOptions& options);

    platform::ComboBox m_dataFormatBox;
    platform::ComboBox m_dateFormatBox;
    platform::ComboBox m_definedBox;

    std::string m_szDataFile;
    std::string m_szOutputFile;
    std::array<int32_t, 3> m_fieldGroups{};
    std::array<int32_t, 3> m_infoGroups{};
    int32_t m_iFieldFlags = exportflags::kAllFields;
    int32_t m_iInfoFlags = exportflags::kBodyInfo | exportflags::kTreatments;
    int m_iDateFormat = exportflags::kDateDmy;
    int m_iDataFormat = exportflags::kTabDot;
    int m_bFileReady = 0;
    int m_bExporting = 0;
    int m_iExportCount = 0;
    int m_iErrorLineType = -100;
    int m_iErrorCode = 0;
    std::shared_ptr<CRecordFileReader> m_builtModel;
};
