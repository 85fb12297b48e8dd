#pragma once

#include <cstdint>
#include <string>

#include "analysis/model/CDataSession.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TabCtrl.h"

// The Probe page of the Information dialog: the probe's description, setup
// and environment, or on its "Add-On" sub-tab the add-on module's
// description and settings.
class CInfoProbePage : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 2016;
    static constexpr uint32_t kIdTabs = 1069;
    static constexpr uint32_t kIdText = 2075;
    static constexpr uint32_t kIdSetup = 2090;
    static constexpr uint32_t kIdEnvironment = 1067;
    static constexpr int kTabProbe = 0;
    static constexpr int kTabAddOn = 1;

    explicit CInfoProbePage(platform::Window* parent);
    // The least height in pixels that shows every control of the page whole,
    // its lists at their least height.
    static int LeastHeight();

    void Fill(const CDataSession& session);
    int GetSelectedTab() const { return m_selectedTab; }

    platform::TabCtrl& Tabs() { return m_tabs; }
    platform::ListView& SetupList() { return m_setup; }
    platform::ListView& EnvironmentList() { return m_environment; }

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    static void Clear(platform::ListView& list);
    void FillSetup(const CSessionHeader& header, int lightType);
    void FillEnvironment(const CSessionHeader& header);
    void OnTabChanged();
    void OnSize(int cx, int cy);

    platform::TabCtrl m_tabs;
    platform::ListView m_setup;
    platform::ListView m_environment;
    std::string m_text;
    int m_selectedTab = kTabProbe;
};
