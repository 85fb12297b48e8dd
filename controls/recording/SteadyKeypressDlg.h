#pragma once

#include <cstdint>
#include <string>

#include "lib/records/CFieldCheckDialog.h"
#include "lib/records/CValueParser.h"

class CRecordingCtrl;

// "Timed Recording Options": settle time, record interval, steady Pn and
// recording blocks of a timed recording. Works on its own copies; the caller
// takes the six values back after OK with m_bModified set.
class SteadyKeypressDlg : public CFieldCheckDialog {
public:
    static constexpr uint32_t kIdSettle = 321;
    static constexpr uint32_t kIdUseSteadyPn = 286;
    static constexpr uint32_t kIdSteadyPn = 287;
    static constexpr uint32_t kIdSummary = 326;
    static constexpr uint32_t kIdInterval = 243;
    static constexpr uint32_t kIdBlocks = 323;
    static constexpr uint32_t kIdFrequency = 324;
    static constexpr uint32_t kIdRecords = 325;
    static constexpr uint32_t kIdPlugin = 371;
    static constexpr uint32_t kIdOK = 314;
    static constexpr uint32_t kIdCancel = 315;
    static constexpr uint32_t kIdHelp = 3;
    static constexpr uint32_t UM_CHECK_FIELD = 0x52E;
    static constexpr uint32_t kHelpContext = 20100;
    // Not shown: the add-on type is none the dialog knows.
    static constexpr int kUnknownAddOn = 3;
    // What the timing fields take.
    static constexpr float kMinInterval = 1.6f;
    static constexpr float kMaxInterval = 86400.0f;
    static constexpr float kMinFrequency = 1.6f;
    static constexpr float kMaxFrequency = 3600.0f;
    static constexpr int32_t kMinRecords = 1;
    static constexpr int32_t kMaxRecords = 1000;

    explicit SteadyKeypressDlg(platform::Window* parent);

    // 3 without showing the dialog for an add-on type other than 0 and 1;
    // else the dialog's result.
    int Run(CRecordingCtrl* pControl, int iPluginType, int iPluginID, int iPluginIDX,
            const std::string& szPluginFile);

    // In and out.
    int32_t m_iRecordsPerBlock = 1;
    float m_fBlockFrequency = 0;  // seconds; 0: recording blocks off
    int32_t m_iSettleTime = 45;
    float m_fRecordInterval = 1.6f;
    float m_fSteadyPnValue = 0.2f;
    int m_iUseSteadyPn = 0;
    // In.
    int m_iRecordingType = 2;
    std::string m_szHelpFile;
    // Out.
    int m_bModified = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override { DoOK(); }
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;

private:
    void DoOK();
    void ShowBlockFields();
    void ShowSummary();
    // The value field `id` shows, when it is one the field takes; else the
    // stored one.
    float Shown(uint32_t id, float stored, float minimum, float maximum);
    // The count the records field shows, when it is one the field takes;
    // else the stored one.
    int32_t ShownRecords();
    void ShowField(uint32_t id);
    int CheckField(uint32_t id, bool afterFocusLoss) override;
    int CheckFloatField(uint32_t id, const std::string& text, float& stored, float minimum,
                        float maximum, uint32_t messageId);
    int CheckIntField(uint32_t id, const std::string& text, int32_t& stored, int32_t minimum,
                      int32_t maximum, uint32_t messageId);
    int Refused(uint32_t id, int result);
    void OnUseSteadyPn();
    void OnBlocks();

    CRecordingCtrl* m_pControl = nullptr;
    int m_iPluginType = 0;
    int m_iPluginID = 0;
    int m_iPluginIDX = 0;
    std::string m_szPluginFile;
    CValueParser m_parser;
};
