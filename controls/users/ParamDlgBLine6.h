#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/users/CParamDialog.h"

// "Pelno Time": the analyser's clock, started from the PC's local time; OK
// produces the block-6 line. Edits nothing of the parameter set.
class ParamDlgBLine6 : public CParamDialog {
public:
    static constexpr uint32_t IDD = 212;
    static constexpr uint32_t kCheckMessage = 0x564;
    static constexpr int kHelpContext = 10115;

    static constexpr uint32_t kIdYear = 249;
    static constexpr uint32_t kIdDay = 244;
    static constexpr uint32_t kIdMonth = 245;
    static constexpr uint32_t kIdHour = 246;
    static constexpr uint32_t kIdMinute = 247;
    static constexpr uint32_t kIdSystemTime = 243;
    // This dialog's help button.
    static constexpr uint32_t kIdTimeHelp = 294;

    explicit ParamDlgBLine6(platform::Window* parent);

    // Days of the month; a year below 2000 counts from 2000.
    static int DaysInMonth(int month, int year);

    int32_t m_Day = 0;
    int32_t m_Month = 0;
    // Two digits: 0..99 for 2000..2099.
    int32_t m_Year = 0;
    int32_t m_Hour = 0;
    int32_t m_Minute = 0;
    // The block-6 line OK produced; the caller uses it only when
    // m_bLineReady is 1.
    std::string m_Line;
    int m_bLineReady = 0;

protected:
    bool OnInitDialog() override;
    // A cancelled dialog leaves no line ready, whatever was accepted before.
    void OnCancel() override;
    // OK gives the line.
    void OkPressed() override;
    void CancelPressed() override;
    bool OwnButtonPressed(uint32_t id) override;
    int CheckField(uint32_t id, int afterFocusLoss) override;
    void ShowField(uint32_t id) override;
    const std::vector<uint32_t>& CheckOrder() const override;

private:
    void ReadSystemTime();
    void OnSystemTime();
    int32_t* FieldValue(uint32_t id);
};
