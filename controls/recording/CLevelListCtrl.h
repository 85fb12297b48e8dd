#pragma once

#include "lib/settings/CResponseFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Static.h"

// The response selection's list of the 30 levels of a response: a column
// each for the level's values and whether it is enabled. Keeps the dialog's
// "&Enable Level" box and level number in step with the selection.
class CLevelListCtrl : public platform::ListView {
public:
    static constexpr int kColumns = 7;
    static constexpr int kColumnPadding = 15;

    // The response shown, and the dialog's controls it keeps in step.
    Response m_response;
    platform::Button* m_pEnableCheck = nullptr;
    platform::Window* m_pLevelNumber = nullptr;

    // Columns (once), then the 30 levels; the selection is shown again.
    void Fill();
    // The check box and level number for the selection. The owning dialog
    // calls it on a click (NM_CLICK); key-ups and mouse releases call it here.
    void UpdateSelection();
    // While the list writes the level number itself.
    bool IsUpdating() const { return m_bUpdating; }

protected:
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

private:
    bool m_bUpdating = false;
};
