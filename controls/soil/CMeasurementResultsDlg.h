#pragma once

#include <cstdint>
#include <string>

#include "controls/soil/ClosedSystemTypes.h"
#include "platform/ui/Dialog.h"

// "Measurement Results": a completed measurement, which "Record Data"
// (IDOK) records and Cancel discards.
class CMeasurementResultsDlg : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 203;
    static constexpr uint32_t IDC_TEXT = 215;
    static constexpr uint32_t IDC_RECORD = 210;
    static constexpr uint32_t IDC_CANCEL = 211;

    explicit CMeasurementResultsDlg(platform::Window* parent);

    // The text the dialog shows for a result.
    static std::string BuildText(const ClosedSystemResult& result, int iUnits, float fMaxTime,
                                 float fCO2Change);

    // In.
    int m_iUnits = 0;
    float m_fMaxTime = 0;
    float m_fCO2Change = 0;
    ClosedSystemResult m_result;

protected:
    bool OnInitDialog() override;
};
