/*
 * Reads an add-on line into a type and two texts, then gathers the fluorescence module's
 * description from separate items. Parse has to come first, because it resets the item and drops
 * any module. SetKflInfo then creates the module if the types agree, and until it has,
 * SetKflSettings and ShowKflInfo return 0.
 */
#include "analysis/model/CAddOnItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"

void CAddOnItem::Reset() {
    ResetItem();
    m_addOnType = 0;
    m_text1.clear();
    m_text2.clear();
    m_module.reset();
}

void CAddOnItem::CopyFrom(const CAddOnItem& other) {
    CopyItem(other);
    m_addOnType = other.m_addOnType;
    m_text1 = other.m_text1;
    m_text2 = other.m_text2;
    // The item owns its module, so a copy gets one of its own and settings given to one item later
    // don't reach the other.
    m_module = other.m_module ? std::make_unique<CKflModuleInfo>(*other.m_module) : nullptr;
}

int CAddOnItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kAddOn, datakeys::kAddOn,
                    KeyRule::WithValues, values)) {
        return 0;
    }
    SetLineType(DataLineType::kAddOn);
    CStringSplitter s;
    if (!SplitFields(values, 3, s)) {
        return 0;
    }
    // Stored before the check: a line with type 2 returns 0 but GetAddOnType still gives 2, with
    // both texts empty.
    m_addOnType = itemfields::ToInt(s.GetAt(0));
    if (m_addOnType != kAddOnFluorescence) {
        SetStatus(kItemUnknownIdentifier);
        return 0;
    }
    m_text1 = s.GetAt(1);
    m_text2 = s.GetAt(2);
    MarkParsed();
    return 1;
}

int CAddOnItem::SetKflInfo(const CKflInfoItem& info) {
    if (info.GetHardwareType() != m_addOnType) {
        SetStatusAndType(kItemUnknownIdentifier, DataLineType::kKflInfo);
        return 0;
    }
    // The first description stays; another one returns 0 and leaves the status alone.
    if (m_module != nullptr) {
        return 0;
    }
    m_module = std::make_unique<CKflModuleInfo>();
    return m_module->SetInfo(info);
}

int CAddOnItem::SetKflSettings(const CKflSettingsItem& settings) {
    return m_module != nullptr ? m_module->SetSettings(settings) : 0;
}

CKflModuleInfo CAddOnItem::GetKflAddOn() const {
    return m_module != nullptr ? *m_module : CKflModuleInfo();
}

int CAddOnItem::ShowKflInfo(platform::ListView* infoList, platform::ListView* settingsList) const {
    if (m_addOnType != kAddOnFluorescence || m_module == nullptr) {
        return 0;
    }
    m_module->GetInfo().ShowInList(infoList);
    m_module->GetSettings().ShowInList(settingsList);
    return 1;
}
