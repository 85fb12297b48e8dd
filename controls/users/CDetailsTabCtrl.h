#pragma once

#include <string>

#include "platform/ui/TabCtrl.h"

// The "Name", "Desc" and "Details" tabs over a static that shows the text of
// the selected tab: one link of a set in the settings editor.
class CDetailsTabCtrl : public platform::TabCtrl {
public:
    static constexpr int kTabName = 0;
    static constexpr int kTabDesc = 1;
    static constexpr int kTabDetails = 2;
    // Height of a tab item, in the units of the window rectangles.
    static constexpr int kItemHeight = 14;

    // Keeps the text window, the mode and the offset and rebuilds the tabs.
    void Setup(platform::Window* textWindow, int mode, int offset);
    // Keeps the four texts and shows the selected tab.
    void SetTexts(const std::string& name, const std::string& description,
                  const std::string& details, const std::string& suffix);
    // 1 rebuilds the tabs, 0 removes them and empties the text window.
    void Enable(int flag);
    // The person chose a tab (the parent passes its selection change on).
    void OnSelChange();

    int GetSelectedTab() const { return m_iSelected; }
    int IsEnabledTabs() const { return m_bEnabled; }
    // The text the selected tab shows.
    std::string SelectedText() const;

private:
    void ResetTabs();
    void ShowSelected();

    platform::Window* m_pText = nullptr;
    int m_iOffset = 0;
    int m_iSelected = kTabDetails;
    int m_iMode = 0;
    int m_bEnabled = 1;
    std::string m_szName;
    std::string m_szDescription;
    std::string m_szDetails;
    std::string m_szSuffix;
};
