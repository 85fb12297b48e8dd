#pragma once

#include <cstdint>
#include <string>

#include "controls/fluorescence/CCalcTypeCombo.h"
#include "controls/fluorescence/CKflRecordingOptionsDlg.h"
#include "lib/records/CEntryNameCombo.h"
#include "lib/records/CFieldCheckDialog.h"
#include "lib/records/CFileRepairer.h"
#include "lib/settings/CKflFile.h"

// The parameters editor of the fluorescence module: manages the definitions
// of a KFL file (new, open, save, save as, add, delete) and edits one: its
// name, description and default adaptation, and through further dialogs its
// recording options, calculation options, modulating beam and graph axes.
//
// The caller sets the file, index, id and user folder, runs it, and after 1
// reads back the file, index and id the person ended with; after any other
// result its own values stay as they were.
class CKflEditorDlg : public CFieldCheckDialog {
public:
    // Posted when the name or description loses the focus.
    static constexpr uint32_t kCheckFieldMessage = 0x3039;
    static constexpr uint32_t kHelpContext = 40430;
    static constexpr int kNameChars = 24;
    static constexpr int kDescriptionChars = 49;

    CKflEditorDlg(platform::Window* parent, SorvikRepairExports repairExports);

    // 1 closed with the definition saved or unchanged, 7 the person declined
    // to save on closing, 2 Cancel.
    int Run(const std::string& helpPath);

    std::string m_szKflFile;
    int32_t m_iIndex = 0;
    int32_t m_iId = 0;
    std::string m_szUserDir;
    // The calculation options behind "Calculation Options" and the
    // recording options' "Setup" buttons.
    KflCalcOptionsRunner m_calcOptions;

    // For the control and tests.
    const CKflFile& File() const { return m_File; }
    int IsModified() const { return m_bModified; }

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
    bool PreTranslateMessage(platform::Msg& msg) override;
    void OnInitMenuPopup(platform::Menu& popup, uint32_t index, bool sysMenu) override;

private:
    void LoadDefinition(int32_t index, int32_t id, int useStoredIndex);
    void FallBackToDefaults();
    void ShowDefinition();
    void UpdateTitle();
    void UpdateAddDelete();
    // The name's and the description's checks.
    int CheckField(uint32_t id, bool fromFocusLoss) override;
    int ValidateName(int fromFocusLoss);
    int TakeDescription();
    int ValidateFields();
    int CheckSave(int ask, int mode);
    int Save();
    int ChooseFile(int mode);
    bool FileExists() const;
    void MarkModified();
    int Box(const std::string& text, unsigned type);

    void OnNameChosen();
    void OnAdaptationChosen();
    void OnNew();
    void OnOpen();
    void OnSaveAs();
    void OnAdd();
    void OnDelete();
    void OnModulationBeam();
    void OnCalcOptions();
    void OnGraphingOptions();
    void OnRecordingOptions();
    void OnClose();
    void OnCancelCommand();

    CAdaptationCombo m_AdaptationList;
    CEntryNameCombo m_NameList;
    std::string m_szHelpPath;
    CKflFile m_File;
    std::string m_szSaveAsTarget;
    int m_bModified = 0;
    SorvikRepairExports m_repairExports;
};
