#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lib/settings/ProbeDefinition.h"
#include "platform/ui/Dialog.h"

class CMendraCtrl;

// The parameter blocks the analyser last reported, as the quick information
// keeps them.
struct ReceivedBlock1 {
    int16_t iZType = 0;
    int16_t iAVBit = 0;
    int16_t iSampleFlow = 0;
    int16_t iPumpMode = 0;
    int16_t iRecTimeStore = 0;
};

struct ReceivedBlock2 {
    int16_t iProbeType = 0;  // the probe class as the analyser knows it
    int16_t iLTCal = 0;
    float fTrans = 0;
    float fRB = 0;
    int16_t iPARType = 0;
    int16_t iLightType = 0;
    float fRSFract = 0;
};

struct ReceivedBlock4 {
    float fLAR = 0;
    float fFlow = 0;
    int32_t iControlC = 0;
    int32_t iControlH = 0;
    int32_t iControlT = 0;
    int32_t iControlP = 0;
    int16_t iCType = 0;
    int16_t iHType = 0;
};

struct ReceivedBlock5 {
    int32_t iLowC = 0;
    int32_t iLowH = 0;
    int32_t iHighC = 0;
    int32_t iHighH = 0;
    int32_t iCDiff = 0;
    int32_t iHDiff = 0;
    int32_t iCalCO2 = 0;
    float fCalH2O = 0;
};

// Reference CO2, reference H2O, analysis CO2, analysis H2O factors, then the
// four factory values in the same order.
struct ReceivedBlock7 {
    std::array<float, 8> factors{};
};

struct ReceivedBlock8 {
    int32_t iCheckSum = 0;
    int32_t iRecPtr = 0;
    int16_t iFreeRec = 0;
    float fPROMVER = 0;
    int16_t iSN = 0;
    int16_t iPLNType = 0;
    int16_t iDATAFREQ = 0;
};

// The quick-information dialog (template 204): a short summary and the full
// record of the received blocks, in two tabs over one read-only edit. The
// object lives as long as the control and keeps the received blocks; its
// window exists only while it is shown.
class QuickInfo : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 204;
    static constexpr uint32_t IDC_TEXT = 213;
    static constexpr uint32_t IDC_TAB = 361;
    static constexpr uint32_t IDC_UPDATE = 362;
    static constexpr uint32_t IDC_HELP = 309;
    static constexpr uint32_t kHelpContext = 10271;
    static constexpr int kDataMode = 40;

    static const platform::DialogTemplate& Template();

    QuickInfo(platform::Ui& ui, CMendraCtrl& ctrl);

    void Refresh();
    std::string BuildQuickText();
    std::string BuildDetailsText();
    std::string GetLogText();
    void SetOnline(int bOnline);
    void SetInstrumentState(int iMode, int iRecordingIDX, int iPluginState);
    int GetOnline() const { return m_bOnline; }
    // Whether Update Data may be pressed in the last state passed in.
    bool IsUpdateAllowed() const;
    const std::string& GetQuickText() const { return m_szQuickText; }
    const std::string& GetDetailsText() const { return m_szDetailsText; }
    int GetSelectedTab() const { return m_iSelectedTab; }

    // The memory line of block 8.
    std::string GetMemoryText() const;

    // The store of received values.
    std::string m_szAppPath;
    ReceivedBlock8 m_B8;
    ReceivedBlock7 m_B7;
    ReceivedBlock5 m_B5;
    ReceivedBlock4 m_B4;
    ProbeDefinition m_B3;
    ReceivedBlock2 m_B2;
    ReceivedBlock1 m_B1;
    int16_t m_iProbeConnected = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    std::string OnlineHeader() const;
    std::string InstrumentTypeName() const;
    void UpdateButton();
    void OnTabChange();
    void OnUpdateData();
    void OnClose();

    CMendraCtrl& m_ctrl;
    std::string m_szEditText;
    int m_bOnline = 0;
    std::string m_szQuickText;
    std::string m_szDetailsText;
    int m_iSelectedTab = 0;
    int m_iMode = -1;
    int m_iRecordingIDX = -1;
    int m_iPluginState = 0;
};
