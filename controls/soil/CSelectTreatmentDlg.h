#pragma once

#include <cstdint>
#include <string>

#include "controls/soil/ClosedSystemTypes.h"
#include "platform/ui/Dialog.h"

// "Select Treatment or Edit comment": the treatment and the comment of the
// next record. Only enabled entries are listed, each with its index.
class CSelectTreatmentDlg : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 204;
    static constexpr uint32_t IDC_OK = 210;
    static constexpr uint32_t IDC_CANCEL = 211;
    static constexpr uint32_t IDC_COMMENT = 226;
    static constexpr uint32_t IDC_TREATMENT = 227;

    explicit CSelectTreatmentDlg(platform::Window* parent);

    // In and out.
    std::string m_szComment;
    int m_iSelected = 0;
    // In.
    TreatmentTable m_treatments;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool PreTranslateMessage(platform::Msg& msg) override;
};
