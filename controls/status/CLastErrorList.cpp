/*
 * Builds one list by editing a single string. Entries have no storage of their own, so counting,
 * trimming and finding repeats all search that string for the marker or the entry's text. SetKind
 * picks the wording and the limit and empties the list; Add then keeps text, title and running
 * number in step.
 */
#include "controls/status/CLastErrorList.h"

#include "platform/core/Dates.h"
#include "platform/core/Text.h"

CLastErrorList::CLastErrorList(const platform::Clock& clock) : m_clock(clock) {
    Reset(true);
}

CLastErrorList::~CLastErrorList() {
    Reset(false);
}

void CLastErrorList::SetKind(int iKind) {
    m_iKind = (iKind == kErrors || iKind == kWarnings) ? iKind : kErrors;
    Reset(true);
}

// Numbering starts again at 1. With bFill false, title and list stay empty instead of getting the
// empty-list wording.
void CLastErrorList::Reset(bool bFill) {
    m_iCounter = 1;
    const bool warnings = m_iKind == kWarnings;
    m_iLimit = warnings ? kWarningLimit : kErrorLimit;
    if (bFill) {
        m_szTitle = warnings ? "Last Warnings" : "Last Errors";
        m_szListText = warnings ? "No Warnings" : "No Errors";
    } else {
        m_szTitle.clear();
        m_szListText.clear();
    }
    m_szCurrent.clear();
}

int CLastErrorList::GetEntryCount() const {
    int n = 0;
    const std::string marker = kMarker;
    for (size_t at = m_szListText.find(marker); at != std::string::npos;
         at = m_szListText.find(marker, at + marker.size())) {
        ++n;
    }
    return n;
}

void CLastErrorList::Add(const std::string& szText) {
    const bool warnings = m_iKind == kWarnings;
    const std::string marker = kMarker;
    int n = GetEntryCount();
    if (n == 0) {
        m_szListText = warnings ? "Last Warning(s)" : "Last Error(s)";
        m_szTitle = warnings ? "Last Warning" : "Last Error";
    } else {
        if (n >= m_iLimit) {
            // Drop the heading (or what is left of it) and the oldest entry.
            const size_t first = m_szListText.find(marker);
            const size_t second = m_szListText.find(marker, first + marker.size());
            // Cutting up to the second marker removes the heading as well. A full error list of 30
            // drops to 29, and the title below again says 30.
            m_szListText.erase(0, second);
            n = m_iLimit - 1;
        }
        m_szTitle = platform::Format(warnings ? "Last %d Warnings" : "Last %d Errors", n + 1);
    }

    const platform::DateTime now = platform::LocalNow(m_clock);
    const std::string header =
        "\r\n" + marker + " " +
        platform::Format("[%02d\\%02d %02d:%02d:%02d] [%d]\r\n\t", now.month, now.day, now.hour,
                         now.minute, now.second, m_iCounter);

    // The same text again keeps its place and gains one more header line.
    // Only a whole entry counts as the same text, not one that merely
    // begins with it.
    const std::string tail = "\r\n\t" + szText;
    const std::string nextEntry = "\r\n" + marker;
    bool repeated = false;
    size_t at = m_szListText.find(tail);
    while (at != std::string::npos) {
        const size_t end = at + tail.size();
        const bool whole = end == m_szListText.size() ||
                           m_szListText.compare(end, nextEntry.size(), nextEntry) == 0;
        if (whole) {
            // The old header stays in front, so an entry X headed [1] becomes header [1], header
            // [2], then X. The extra marker raises the entry count too.
            m_szListText.replace(at, tail.size(), header + szText);
            repeated = true;
            // The inserted header ends in the same line break and tab, so searching from any
            // earlier point would match the new text again without end.
            at = m_szListText.find(tail, at + header.size() + szText.size());
        } else {
            at = m_szListText.find(tail, at + 1);
        }
    }
    if (!repeated) {
        m_szListText += header + szText;
    }
    ++m_iCounter;
}
