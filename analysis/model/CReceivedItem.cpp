/*
 * Reads how many records of a dump arrived and how many were expected, then decides from these two
 * counts whether the dump may be processed. Parse fills the counts; CheckComplete compares them
 * and turns to the user through the host only when ask is 1.
 */
#include "analysis/model/CReceivedItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/Text.h"

namespace {
constexpr int kUnknownCount = -9999;
}  // namespace

int CReceivedItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    using namespace DataLineType;
    Reset();
    if (pLineNumber != nullptr) {
        m_lineNumber = *pLineNumber;
    }
    std::string values;
    if (lineType == kReceived) {
        // A line the caller has already typed as kReceived is taken whole as the values; otherwise
        // the key is stripped here, in either of its two spellings.
        values.assign(line);
    } else if (!StripLeadingKey(line, datakeys::kReceived, KeyRule::SetStatus, values) &&
               !StripLeadingKey(line, datakeys::kRecieved, KeyRule::SetStatus, values)) {
        SetStatusAndType(kItemLineNotFound, kReceived);
        return 0;
    }
    SetLineType(kReceived);
    CStringSplitter s;
    // "98 of 120" is cut at " of " into 98 received and 120 expected.
    if (!SplitFields(values, 2, s, " of ")) {
        return 0;
    }
    m_received = itemfields::ToInt(s.GetAt(0));
    m_expected = itemfields::ToInt(s.GetAt(1));
    MarkParsed();
    return 1;
}

int CReceivedItem::CheckComplete(int ask, platform::Host& host) const {
    if (m_present == 0) {
        if (ask == 1) {
            host.MessageBox("Invalid DMP file", CFileHelper::kCaption, platform::MB_OK);
        }
        return 0;
    }
    if (m_received == m_expected) {
        return 1;
    }
    if (ask != 1) {
        return 0;
    }
    // With an expected count of -9999 there is no total to show, so the question leaves the
    // numbers out.
    const std::string text =
        m_expected == kUnknownCount
            ? std::string("Data Dump file not complete\r\nProcess anyway?")
            : platform::Format(
                  "Data Dump file not complete\r\nOnly %d of %d records present\r\nProcess anyway?",
                  m_received, m_expected);
    return host.MessageBox(text, CFileHelper::kCaption, platform::MB_YESNO) == platform::IDYES ? 1
                                                                                               : 0;
}
