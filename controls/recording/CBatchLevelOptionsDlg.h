#pragma once

#include <cstdint>
#include <string>

#include "lib/records/CFieldCheckDialog.h"
#include "lib/records/CValueParser.h"
#include "lib/settings/CBatchResponseFile.h"

// "Batch Response Level Options": the prompt shown before a batch level, its
// forced zero, automatic settling and repeat count. Works on a copy of the
// level; the caller takes the copy back after OK when bModified is set.
class CBatchLevelOptionsDlg : public CFieldCheckDialog {
public:
    static constexpr uint32_t kIdShowPrompt = 345;
    static constexpr uint32_t kIdPrompt = 346;
    static constexpr uint32_t kIdForceZero = 347;
    static constexpr uint32_t kIdAutoSettle = 348;
    static constexpr uint32_t kIdEnableRepeat = 350;
    static constexpr uint32_t kIdRepeatSpin = 351;
    static constexpr uint32_t kIdRepeat = 352;
    static constexpr uint32_t kIdOK = 343;
    static constexpr uint32_t kIdCancel = 344;
    static constexpr uint32_t kIdHelp = 342;
    static constexpr uint32_t UM_CHECK_FIELD = 0x52D;
    static constexpr uint32_t kHelpContext = 20024;
    static constexpr int kMaxPromptChars = 39;
    static constexpr int kMinRepeat = 2;
    static constexpr int kMaxRepeat = 10;
    static constexpr uint32_t kIdsRepeatError = 335;

    explicit CBatchLevelOptionsDlg(platform::Window* parent);

    // IDOK or IDCANCEL; the index is the level's, for the record.
    int RunModal(int levelIndex);

    std::string szHelpFile;
    int bModified = 0;
    BatchLevel level;
    int iLevel = 0;

protected:
    bool OnInitDialog() override;
    // Enter presses "&OK"; Escape does nothing.
    void OnOK() override { DoOK(); }
    void OnCancel() override {}
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;

private:
    void DoOK();
    void ShowPrompt();
    void ShowRepeat();
    void CommitPrompt();
    void OnShowPrompt();
    void OnEnableRepeat();
    void SetFlag(int32_t& field, uint32_t box);
    int CheckField(uint32_t id, bool afterFocusLoss) override;

    CValueParser m_parser;
};
