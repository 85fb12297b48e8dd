/*
 * Turns status and error codes into texts from the shared string table and leaves the kind, action
 * code and advice of the last text in members for the caller to read. GetStatusText serves its own
 * code ranges and passes the rest to GetErrorText, which searches a table. Both start from Begin,
 * so nothing of an earlier code survives, and the members must be read before the next lookup.
 */
#include "lib/records/CStatusTexts.h"

#include "platform/core/Text.h"
#include "resources/SharedStrings.h"

namespace {

constexpr uint32_t kStatusTextBase = 30600;
constexpr uint32_t kUnknownCodeFormat = 30506;
constexpr uint32_t kNoAdvice = 0;

}  // namespace

void CStatusTexts::Begin() {
    m_kind = kKindError;
    m_actionCode = kNoAction;
    m_advice.clear();
}

void CStatusTexts::Reset() {
    m_kind = kKindNone;
    m_actionCode = kNoAction;
    m_advice.clear();
}

std::string CStatusTexts::GetErrorText(int code) {
    struct Row {
        int code;
        uint32_t textId;
        int16_t action;
        uint32_t adviceId;
    };
    // Codes may share texts and actions: 93 and 1004 both give text 30693 with action 1004. A code
    // without a row ends in the unknown-code text, with no action or advice.
    static const Row rows[] = {
        {0, 30500, 1000, 30509},
        {20, 30501, 1000, 30509},
        {30, 30502, 1000, 30509},
        {40, 30503, 1000, 30509},
        {50, 30504, 1000, 30509},
        {77, 30677, 1003, 30512},
        {78, 30678, 78, 30520},
        {79, 30679, 79, 30520},
        {82, 30682, kNoAction, kNoAdvice},
        {83, 30683, 1002, 30511},
        {88, 30688, kNoAction, kNoAdvice},
        {89, 30689, kNoAction, kNoAdvice},
        {90, 30690, kNoAction, kNoAdvice},
        {92, 30692, 1001, 30510},
        {93, 30693, 1004, 30513},
        {1004, 30693, 1004, 30513},
        {1005, 30518, 1005, 30519},
        {1006, 30517, 1006, 30514},
        {1007, 30516, 1007, 30515},
        {1200, 30522, 1200, 30521},
        {1201, 30526, 1200, 30525},
        {1210, 30524, 1210, 30523},
        {1211, 30527, 1211, 30528},
        {6000, 30529, 6000, 30530},
        {-2, 30507, kNoAction, kNoAdvice},
    };
    Begin();
    const res::StringTable& strings = res::SharedStringTable();
    if (code == 60) {
        return "Bad character received";
    }
    // Has a text but does not count as an error, so the kind that Begin set is taken back to none.
    if (code == -99) {
        m_kind = kKindNone;
        return strings.Get(19000);
    }
    for (const Row& row : rows) {
        if (row.code == code) {
            m_actionCode = row.action;
            if (row.adviceId != kNoAdvice) {
                m_advice = strings.Get(row.adviceId);
            }
            return strings.Get(row.textId);
        }
    }
    return platform::Format(strings.Get(kUnknownCodeFormat).c_str(), code);
}

std::string CStatusTexts::GetStatusText(int code) {
    int kind = 0;
    if (code == 0 || code == 1 || code == 2 || code == 10 || code == 11 || code == 12 ||
        code == 20 || code == 21 || code == 22) {
        kind = kKindStatus;
    } else if (code >= 72 && code <= 79) {
        kind = kKindStatusWarning;
    } else if (code >= 80 && code <= 99) {
        kind = kKindError;
    } else {
        return GetErrorText(code);
    }
    // Begin sets the kind to error, so the range's own kind must be stored after it. Code 77 gives
    // text 30677 here without advice, while GetErrorText adds action 1003 and an advice.
    Begin();
    m_kind = kind;
    return res::SharedStringTable().Get(kStatusTextBase + static_cast<uint32_t>(code));
}
