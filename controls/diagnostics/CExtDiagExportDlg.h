#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "resources/StringTable.h"

// "Extended Diagnostics Export": the person ticks which screens of a
// diagnostics file go to tab-separated files. The map holds, by screen key
// ("D1" to "D5"), the output path first.
class CExtDiagExportDlg : public platform::Dialog {
public:
    using SectionMap = std::map<std::string, std::vector<std::string>>;

    static constexpr int IDD = 222;
    static constexpr int IDC_LIST = 319;
    static constexpr int IDC_LOCATION = 320;

    CExtDiagExportDlg(platform::Window* pParent, const res::StringTable& strings);

    // Runs with a copy of the map; after OK the map holds the ticked
    // sections only.
    int RunModal(const SectionMap& sections);
    const SectionMap& GetSections() const { return m_sections; }
    const std::string& GetLocation() const { return m_szLocation; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    const res::StringTable& m_strings;
    platform::ListView m_list;
    std::string m_szLocation;
    SectionMap m_sections;
};
