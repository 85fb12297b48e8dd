/*
 * Decides whether the add-on can be chosen for a probe and chamber, and fills the combo box to
 * match. FillAddOnCombo asks IsAddOnChoiceAvailable, which screens the add-on type and leaves the
 * probe and chamber rule to IsAddOnAllowed.
 */
#include "controls/users/AddOnChoice.h"

#include "lib/records/CPluginTexts.h"

int IsAddOnAllowed(int probeType, int chamberType, int chamberBaseType) {
    // Type 1005 with base type 2 is judged as 2; type 1000 itself still counts as an ordinary
    // chamber.
    const int chamber = chamberType > 1000 ? chamberBaseType : chamberType;
    return probeType == 1 && (chamber == 0 || chamber == 1 || chamber == 2 || chamber == 22) ? 1
                                                                                             : 0;
}

int IsAddOnChoiceAvailable(int addOnType, int probeType, int chamberType, int chamberBaseType) {
    if (addOnType == 0 || addOnType == 1) {
        return IsAddOnAllowed(probeType, chamberType, chamberBaseType);
    }
    return 0;
}

int FillAddOnCombo(platform::ComboBox* list, int addOnType, int probeType, int chamberType,
                   int chamberBaseType) {
    if (list == nullptr) {
        return 0;
    }
    list->ResetContent();
    // An add-on type other than 0 or 1 also ends here: the list is left empty and disabled, and
    // the result is still 1.
    if (!IsAddOnChoiceAvailable(addOnType, probeType, chamberType, chamberBaseType)) {
        list->EnableWindow(false);
        return 1;
    }
    list->EnableWindow(true);
    // The data is attached at the index AddString returns, so it stays with its text wherever the
    // list places the entry.
    list->SetItemData(list->AddString(CPluginTexts().GetPluginName(1, 0)), 1);
    // Add-on type 0 is named "None".
    list->SetItemData(list->AddString(CPluginTexts().GetPluginName(0, 0)), 0);
    // Searches by data, not position, for the same reason.
    for (int i = 0; i < list->GetCount(); ++i) {
        if (list->GetItemData(i) == addOnType) {
            list->SetCurSel(i);
            return 1;
        }
    }
    return 0;
}
