// The values a record is recalculated with: the table of the six values and
// their ranges, the override options checked, the edits read (each checked
// with its range warning), and the file's and the person's values handed to
// the recalculation line.
#include "analysis/dialogs/CRecalRun.h"
#include "platform/core/Text.h"
#include "resources/TabrixStrings.h"

namespace {

// An exact compare is enough, as the mark is stored as a constant and never worked out.
bool IsNoValue(float value) {
    return value == CRecalLine::kNoValue;
}

}  // namespace

// Rows must stand in the order SlotOf gives, since MissingFileValue indexes the table by slot. The
// smaller limit comes before the larger, and a null fill leaves an accepted empty edit empty.
const std::array<CRecalRun::ValueRule, CRecalRun::kValueCount>& CRecalRun::Values() {
    static const std::array<ValueRule, kValueCount> kValues = {{
        {CRecalLine::kLar, "LAR", false, 0.1f, 9999.9f, res::tabrix::kLarRange, nullptr},
        {CRecalLine::kPar, "PAR", true, 0.0f, 2000.0f, res::tabrix::kParRange, "%.0f"},
        {CRecalLine::kRb, "RB", false, 0.1f, 1.2f, res::tabrix::kRbRange, nullptr},
        {CRecalLine::kTrans, "TRANS", false, 0.1f, 1.2f, res::tabrix::kTransRange, nullptr},
        {CRecalLine::kRsFract, "RSFract", false, 0.0f, 1.0f, res::tabrix::kRsFractRange, "%0.2f"},
        {CRecalLine::kFlow, "Flow", false, 150.0f, 470.0f, res::tabrix::kFlowRange, "%0.2f"},
    }};
    return kValues;
}

// Zero and anything from 128 up are refused with a message: 127 passes, 128 does not.
int CRecalRun::CheckOverrideFlags(int flags) {
    if (flags == 0) {
        Message("No recalculation options set.", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return 0;
    }
    if (flags >= 128) {
        Message("An unknown recalculation options is set.",
                platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}

// Returns the code of the first of the three values that is neither overridden nor given by the
// file, or 0 when none is missing. An overridden value is skipped because its edit supplies it.
int CRecalRun::MissingFileValue(bool warn) {
    for (int code : {CRecalLine::kRb, CRecalLine::kTrans, CRecalLine::kRsFract}) {
        if ((m_overrideFlags & code) == 0 && IsNoValue(GetFileValue(code))) {
            if (warn) {
                const char* name = Values()[static_cast<size_t>(SlotOf(code))].name;
                Message(platform::Format(kNoFileValue, name, name),
                        platform::MB_OK | platform::MB_ICONEXCLAMATION);
            }
            return code;
        }
    }
    return 0;
}

// Stops at the first edit that fails and returns 0; the slots before it already hold their new
// values, so the set is complete only after a return of 1.
int CRecalRun::ReadValueEdits(int warn) {
    for (const ValueRule& rule : Values()) {
        const size_t slot = static_cast<size_t>(SlotOf(rule.code));
        if ((m_overrideFlags & rule.code) == 0) {
            m_recalValues[slot] = m_fileValues[slot];
            continue;
        }
        const std::string& text = m_view.GetEditText(rule.code);
        // The edits are read twice for every record accepted; a text read
        // and passed before is not checked again.
        EditReading& reading = m_readings[slot];
        if (!reading.passed || text != reading.text) {
            // Cleared before the check, so that a text that fails is checked again on the next
            // read even if it is unchanged.
            reading.passed = false;
            const int check =
                rule.integer
                    ? m_parser.CheckInt(text, static_cast<int32_t>(rule.maximum),
                                        static_cast<int32_t>(rule.minimum), rule.messageId, warn)
                    : m_parser.CheckFloat(text, rule.maximum, rule.minimum, rule.messageId, warn);
            if (check != CValueParser::kGood) {
                // The display's text goes back into the edit, yet the read still fails: the
                // restored text counts only once a later read passes it.
                if (warn == 1 && check == CValueParser::kWarnedOk) {
                    m_view.ResetValueEdit(rule.code);
                }
                m_view.SetEditState(rule.code, 1);
                m_view.HideRecalculated();
                m_view.FocusEdit(rule.code);
                return 0;
            }
            reading.value =
                rule.integer ? static_cast<float>(m_parser.GetInt(text)) : m_parser.GetFloat(text);
            reading.text = text;
            reading.passed = true;
        }
        const float value = reading.value;
        const bool file = rule.code == CRecalLine::kRb || rule.code == CRecalLine::kTrans ||
                          rule.code == CRecalLine::kRsFract;
        // Compared before the slot is overwritten, or the old value would be lost. With 0.85 in
        // the slot, an edit of 0.90 sets the mark and another 0.85 leaves it alone; nothing here
        // clears it.
        if (file && value != m_recalValues[slot]) {
            m_valuesChanged = 1;
        }
        m_recalValues[slot] = value;
        // The text is a reference that holds only until the edit changes, so it was copied into
        // the reading earlier and is not used after this call.
        if (warn == 1 && text.empty() && rule.fill != nullptr) {
            m_view.SetEditText(rule.code, platform::Format(rule.fill, static_cast<double>(value)));
        }
        m_view.SetEditState(rule.code, 0);
    }
    return 1;
}

// Gives the line both sets, the file's under 1 and the recalculated under 0, so the slots must be
// read first. A raised serial tells batches opened from now on, which OpenBatch stamps with it,
// from those opened under earlier values.
void CRecalRun::HandValues(bool mayChange) {
    m_line.SetValues(1, m_overrideFlags, GetFileValue(CRecalLine::kLar),
                     GetFileValue(CRecalLine::kPar), GetFileValue(CRecalLine::kRb),
                     GetFileValue(CRecalLine::kTrans), GetFileValue(CRecalLine::kRsFract),
                     GetFileValue(CRecalLine::kFlow));
    m_line.SetValues(0, m_overrideFlags, GetRecalValue(CRecalLine::kLar),
                     GetRecalValue(CRecalLine::kPar), GetRecalValue(CRecalLine::kRb),
                     GetRecalValue(CRecalLine::kTrans), GetRecalValue(CRecalLine::kRsFract),
                     GetRecalValue(CRecalLine::kFlow));
    if (mayChange) {
        ++m_valuesSerial;
    }
}

int CRecalRun::CheckAndSetValues() {
    if (CheckOverrideFlags(m_overrideFlags) == 0) {
        return 0;
    }
    if (MissingFileValue(true) != 0) {
        return 0;
    }
    if (ReadValueEdits(1) == 0) {
        // The failed pass may have put a display's text back, so the edits are read again with
        // warn 0 to bring their states up to date. Its result is ignored: the caller still gets 0.
        ReadValueEdits(0);
        return 0;
    }
    HandValues();
    m_view.EnableContinue();
    m_view.EnableProcessingOptions(0);
    return 1;
}

// Works on the line as it stands and shows the result only when the recalculation returns 1. A
// missing file value ends it without a message, but an edit that fails is still marked and given
// the focus.
void CRecalRun::PreviewRecalculation() {
    if (m_started == 0 || MissingFileValue(false) != 0 || ReadValueEdits(0) == 0) {
        return;
    }
    HandValues();
    if (m_line.Recalculate() == 1) {
        m_view.ShowRecordValues(m_line, m_overrideFlags);
    }
}
