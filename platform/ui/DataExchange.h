#pragma once

#include <cstdint>
#include <string>

namespace platform {

class Dialog;
class Window;

// Moves values between a dialog's members and its controls, both ways:
// UpdateData(false) shows, UpdateData(true) reads and validates. A failed
// exchange has told the person (a message box), put the focus on the control
// and stops the rest of the exchange; UpdateData then returns false.
class DataExchange {
public:
    DataExchange(Dialog& dialog, bool saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    Dialog& m_pDlgWnd;
    const bool m_bSaveAndValidate;

    // The control the next checks are about; nullptr when the dialog has no
    // such control.
    Window* PrepareCtrl(uint32_t id);
    Window* PrepareEditCtrl(uint32_t id);
    // Focus back to the last prepared control (its text selected) and stop.
    void Fail();
    bool Failed() const { return failed_; }
    Window* LastControl() const { return last_; }
    // Shows a validation message as the framework does (warning icon, OK).
    void Warn(const std::string& text);

private:
    Window* last_ = nullptr;
    bool lastIsEdit_ = false;
    bool failed_ = false;
};

void DDX_Control(DataExchange& dx, uint32_t id, Window& control);
void DDX_Text(DataExchange& dx, uint32_t id, std::string& value);
void DDX_Text(DataExchange& dx, uint32_t id, int& value);
void DDX_Text(DataExchange& dx, uint32_t id, double& value);
void DDX_Text(DataExchange& dx, uint32_t id, float& value);
// Check box: BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE.
void DDX_Check(DataExchange& dx, uint32_t id, int& value);
// id: the first radio button of a group; value: index of the checked one or -1.
void DDX_Radio(DataExchange& dx, uint32_t id, int& value);
void DDX_CBIndex(DataExchange& dx, uint32_t id, int& index);
void DDX_CBString(DataExchange& dx, uint32_t id, std::string& value);
void DDX_CBStringExact(DataExchange& dx, uint32_t id, std::string& value);
void DDX_LBIndex(DataExchange& dx, uint32_t id, int& index);
void DDX_Slider(DataExchange& dx, uint32_t id, int& value);

void DDV_MinMaxInt(DataExchange& dx, int value, int minimum, int maximum);
void DDV_MinMaxDouble(DataExchange& dx, double value, double minimum, double maximum);
void DDV_MaxChars(DataExchange& dx, const std::string& value, int count);

}  // namespace platform
