/*
 * Fills combo boxes from fixed tables of code and text, and finds and reads items by code. The two
 * combo classes share the same helpers and differ in the table they pass, so callers deal in codes
 * and need not know the list order.
 */
#include "controls/fluorescence/CCalcTypeCombo.h"

#include <span>
#include <utility>

namespace {

using Item = std::pair<int, const char*>;

constexpr Item kCalcTypes[] = {{0, "Fo"},      {1, "Fs"},  {2, "Fv/Fm"},
                               {3, "phiPSII"}, {4, "Fo'"}, {5, "phiPSR"}};
constexpr Item kAdaptations[] = {
    {1, "Dark Adaptation"}, {2, "Far Red Adaptation"}, {0, "No Adaptation"}};
constexpr Item kAdaptationsByCode[] = {
    {0, "No Adaptation"}, {1, "Dark Adaptation"}, {2, "Far Red Adaptation"}};

// Compares item data, not positions, because the order may differ from the codes: code 1 is at
// index 0 in kAdaptations but at index 1 in kAdaptationsByCode.
int SelectCode(platform::ComboBox& combo, int code) {
    for (int i = 0; i < combo.GetCount(); ++i) {
        if (combo.GetItemData(i) == code) {
            combo.SetCurSel(i);
            return 1;
        }
    }
    return 0;
}

int FillWith(platform::ComboBox& combo, std::span<const Item> items, int selected) {
    combo.ResetContent();
    for (const auto& [code, text] : items) {
        // AddString returns the index of the new item, which ties the code to its own text.
        combo.SetItemData(combo.AddString(text), code);
    }
    return SelectCode(combo, selected);
}

int SelectedCode(const platform::ComboBox& combo) {
    const int sel = combo.GetCurSel();
    // No selection gives -1, which is no code in these tables, so callers can test for it.
    return sel < 0 ? -1 : static_cast<int>(combo.GetItemData(sel));
}

}  // namespace

int CCalcTypeCombo::Fill(int selected) {
    return FillWith(*this, kCalcTypes, selected);
}
int CCalcTypeCombo::Select(int code) {
    return SelectCode(*this, code);
}
int CCalcTypeCombo::GetSelectedCode() const {
    return SelectedCode(*this);
}

int CAdaptationCombo::Fill(int selected) {
    return FillWith(*this, kAdaptations, selected);
}
int CAdaptationCombo::FillInCodeOrder(int selected) {
    return FillWith(*this, kAdaptationsByCode, selected);
}
int CAdaptationCombo::Select(int code) {
    return SelectCode(*this, code);
}
int CAdaptationCombo::GetSelectedCode() const {
    return SelectedCode(*this);
}
const char* CAdaptationCombo::Name(int type) {
    for (const auto& [code, text] : kAdaptations) {
        if (code == type) {
            return text;
        }
    }
    return "";
}
