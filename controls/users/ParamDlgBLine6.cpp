/*
 * Runs a date and time form that starts from the local clock and turns its five numbers into one
 * text line. ReadSystemTime fills the members and shows them through ShowField, CheckField bounds
 * what is typed, and OkPressed formats the members once DoOK has accepted them. The members,
 * m_Line and m_bLineReady are shared by these steps and stay readable for the caller afterwards.
 */
#include "controls/users/ParamDlgBLine6.h"

#include "platform/core/Dates.h"
#include "platform/core/Text.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Ui.h"
#include "resources/MendraInfoStrings.h"
#include "resources/dialogs/MendraDialogs.h"

namespace {

constexpr uint32_t kIdsTwoDigits = 248;
constexpr uint32_t kIdsMonthError = 249;
constexpr uint32_t kIdsMinuteError = 250;
constexpr uint32_t kIdsYearError = 251;
constexpr uint32_t kIdsHourError = 252;
constexpr uint32_t kIdsDayError = 253;
// The block-6 line, kept with the other block lines.
constexpr uint32_t kIdsBLine6Format = 254;

std::string BLine6Format() {
    for (const res::StringEntry& e : res::MendraInfoStrings()) {
        if (e.id == kIdsBLine6Format) {
            return e.text;
        }
    }
    // An id that is not in the table gives an empty format, and so an empty line.
    return {};
}

}  // namespace

ParamDlgBLine6::ParamDlgBLine6(platform::Window* parent)
    : CParamDialog(res::dialogs::PelnoTime(), parent, kCheckMessage, kHelpContext) {}

int ParamDlgBLine6::DaysInMonth(int month, int year) {
    if (year < 2000) {
        // 24 becomes 2024 and 0 becomes 2000.
        year += 2000;
    }
    switch (month) {
        case 2:
            // Division by four is enough for 2000 to 2099, because 2000 is itself a leap year.
            return year % 4 == 0 ? 29 : 28;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            return 31;
        default:
            // A month outside 1 to 12 gets the shortest length, so a day accepted with it exists
            // in every month.
            return 28;
    }
}

const std::vector<uint32_t>& ParamDlgBLine6::CheckOrder() const {
    // Year and month stand before the day because the day's upper bound is worked out from their
    // stored values.
    static const std::vector<uint32_t> order = {kIdYear, kIdMonth, kIdDay, kIdHour, kIdMinute};
    return order;
}

int32_t* ParamDlgBLine6::FieldValue(uint32_t id) {
    switch (id) {
        case kIdYear:
            return &m_Year;
        case kIdDay:
            return &m_Day;
        case kIdMonth:
            return &m_Month;
        case kIdHour:
            return &m_Hour;
        case kIdMinute:
            return &m_Minute;
        default:
            return nullptr;
    }
}

bool ParamDlgBLine6::OnInitDialog() {
    for (uint32_t id : CheckOrder()) {
        if (auto* edit = GetDlgItemAs<platform::Edit>(id)) {
            edit->LimitText(2);
        }
    }
    ReadSystemTime();
    CParamDialog::OnInitDialog();
    // Cleared on each start, so that a line from an earlier run of the same object is not taken
    // for a new one.
    m_Line.clear();
    m_bLineReady = 0;
    return true;
}

void ParamDlgBLine6::ReadSystemTime() {
    const platform::DateTime now = platform::LocalNow(GetUi()->Loop().GetClock());
    // Only the last two digits are kept, so 2024 is stored as 24.
    m_Year = now.year % 100;
    m_Month = now.month;
    m_Day = now.day;
    m_Hour = now.hour;
    m_Minute = now.minute;
    for (uint32_t id : CheckOrder()) {
        ShowField(id);
    }
}

void ParamDlgBLine6::OkPressed() {
    DoOK();
    // If DoOK leaves m_bOK at another value, no line is built and m_Line keeps what it had.
    if (m_bOK == 1) {
        m_bLineReady = 1;
        // The arguments go day, month, year, hour, minute, which is not the order of CheckOrder;
        // the format text has to match this one.
        m_Line = platform::Format(BLine6Format().c_str(), m_Day, m_Month, m_Year, m_Hour, m_Minute);
    }
}

void ParamDlgBLine6::OnCancel() {
    m_bLineReady = 0;
    DialogCancel();
}

void ParamDlgBLine6::OnSystemTime() {
    ReadSystemTime();
    m_bLineReady = 1;
}

void ParamDlgBLine6::CancelPressed() {
    OnCancel();
}

bool ParamDlgBLine6::OwnButtonPressed(uint32_t id) {
    switch (id) {
        case kIdSystemTime:
            OnSystemTime();
            return true;
        case kIdTimeHelp:
            OpenHelp();
            return true;
        default:
            return false;
    }
}

void ParamDlgBLine6::ShowField(uint32_t id) {
    const int32_t* value = FieldValue(id);
    auto* edit = GetDlgItemAs<platform::Edit>(id);
    if (!value || !edit) {
        return;
    }
    edit->SetWindowText(platform::Format(Strings().Get(kIdsTwoDigits).c_str(), *value));
    edit->SetModify(false);
}

int ParamDlgBLine6::CheckField(uint32_t id, int afterFocusLoss) {
    int32_t* value = FieldValue(id);
    if (!value) {
        return 1;
    }
    // CheckIntField stores an accepted number in the member itself, so the old value must be taken
    // first to see a change.
    const int32_t before = *value;
    // The clock dates every record: a field left empty or half typed is
    // refused as a wrong one is, never read as 0. The year takes its two
    // digits, as its message asks.
    constexpr int kDigits = 1;
    constexpr int kYearDigits = 2;
    int result = 1;
    switch (id) {
        case kIdYear:
            result = CheckIntField(id, afterFocusLoss, m_Year, 0, 99, kIdsYearError, kYearDigits);
            break;
        case kIdMonth:
            result = CheckIntField(id, afterFocusLoss, m_Month, 1, 12, kIdsMonthError, kDigits);
            break;
        // For month 2 the last day accepted is 28 with year 23 and 29 with year 24.
        case kIdDay:
            // Against the stored month and year.
            result = CheckIntField(id, afterFocusLoss, m_Day, 1, DaysInMonth(m_Month, m_Year),
                                   kIdsDayError, kDigits);
            break;
        case kIdHour:
            result = CheckIntField(id, afterFocusLoss, m_Hour, 0, 23, kIdsHourError, kDigits);
            break;
        case kIdMinute:
            result = CheckIntField(id, afterFocusLoss, m_Minute, 0, 59, kIdsMinuteError, kDigits);
            break;
        default:
            break;
    }
    if (result == 1 && *value != before) {
        // The accepted number is written back in the field's own format; an unchanged value leaves
        // the text as it was typed.
        ShowField(id);
        m_bLineReady = 1;
    }
    return result;
}
