#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "analysis/model/CFileLineItem.h"
#include "analysis/model/CKflModuleInfo.h"
#include "platform/ui/ListView.h"

// The add-on module of a session (";AddOn="), with the description of the
// fluorescence module once its ";KFLInfo=" line was read.
class CAddOnItem : public CFileLineItem {
public:
    static constexpr int kAddOnFluorescence = 1;

    CAddOnItem() { Reset(); }
    CAddOnItem(const CAddOnItem& other) : CFileLineItem() { CopyFrom(other); }
    CAddOnItem& operator=(const CAddOnItem& other) {
        if (this != &other) {
            CopyFrom(other);
        }
        return *this;
    }
    ~CAddOnItem() override = default;

    void Reset();
    void CopyFrom(const CAddOnItem& other);
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;

    int SetKflInfo(const CKflInfoItem& info);
    int SetKflSettings(const CKflSettingsItem& settings);
    CKflModuleInfo GetKflAddOn() const;
    // Fills both lists for a fluorescence module that was described; 0 and
    // the lists untouched otherwise.
    int ShowKflInfo(platform::ListView* infoList, platform::ListView* settingsList) const;
    bool HasKflModule() const { return m_module != nullptr; }

    int GetAddOnType() const { return m_addOnType; }
    const std::string& GetText1() const { return m_text1; }
    const std::string& GetText2() const { return m_text2; }

private:
    int m_addOnType = 0;
    std::string m_text1;
    std::string m_text2;
    std::unique_ptr<CKflModuleInfo> m_module;
};
