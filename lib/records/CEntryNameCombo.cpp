/*
 * Finds entries by their item data, renames the selected one and checks proposed names. Both
 * checks stop at the first problem and share one set of results: with bWarn 1 they ask and return
 * the answer, with any other value they return 2 without a message.
 */
#include "lib/records/CEntryNameCombo.h"

#include "platform/core/Text.h"

namespace {

constexpr int kGood = 1;
constexpr int kBad = 2;
constexpr int kWarnedOk = 6;
constexpr int kWarnedCancel = 7;

bool HasVisibleCharacter(const std::string& name) {
    for (char c : name) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and fail both tests
        // below.
        const auto b = static_cast<unsigned char>(c);
        // Bytes of characters beyond ASCII count as printable.
        if ((b > 0x20 && b < 0x7F) || b >= 0x80) {
            return true;
        }
    }
    return false;
}

}  // namespace

int CEntryNameCombo::SelectItemData(intptr_t data) {
    for (int i = 0; i < GetCount(); ++i) {
        if (GetItemData(i) == data) {
            SetCurSel(i);
            return 1;
        }
    }
    return 0;
}

int CEntryNameCombo::CheckNameUnique(const std::string& name, intptr_t ownData, int bWarn) {
    for (int i = 0; i < GetCount(); ++i) {
        // The entry's own item is skipped, so it can keep its name or change only the case of its
        // letters.
        if (GetItemData(i) != ownData && platform::EqualsNoCase(GetLBText(i), name)) {
            if (bWarn != 1) {
                return kBad;
            }
            const int answer =
                MessageBox(platform::Format("Name '%s' already in use", name.c_str()), {},
                           platform::MB_OKCANCEL | platform::MB_ICONWARNING);
            return answer == platform::IDOK ? kWarnedOk : kWarnedCancel;
        }
    }
    return kGood;
}

void CEntryNameCombo::ReplaceSelText(const std::string& text) {
    const int sel = GetCurSel();
    if (sel < 0) {
        return;
    }
    // Read before the deletion, which takes the item's data with it. The new item gets it back at
    // the index InsertString returns.
    const intptr_t data = GetItemData(sel);
    DeleteString(sel);
    const int at = InsertString(sel, text);
    SetItemData(at, data);
    SetCurSel(at);
}

int CEntryNameCombo::CheckName(const std::string& name, int bWarn) {
    if (HasVisibleCharacter(name)) {
        return kGood;
    }
    if (bWarn != 1) {
        return kBad;
    }
    const int answer =
        MessageBox("Name is Invalid.", {}, platform::MB_OKCANCEL | platform::MB_ICONWARNING);
    return answer == platform::IDOK ? kWarnedOk : kWarnedCancel;
}
