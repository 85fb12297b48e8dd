/*
 * Forwards each name list call unchanged to the combo box given at construction; only a reference
 * is kept, so that box must outlive this object.
 */
#include "lib/records/ComboNameList.h"

ComboNameList::ComboNameList(platform::ComboBox& combo) : m_combo(combo) {}

void ComboNameList::ResetContent() {
    m_combo.ResetContent();
}

int ComboNameList::AddString(const std::string& text) {
    return m_combo.AddString(text);
}

void ComboNameList::SetItemData(int item, int32_t data) {
    m_combo.SetItemData(item, data);
}

void ComboNameList::SetCurSel(int item) {
    m_combo.SetCurSel(item);
}
