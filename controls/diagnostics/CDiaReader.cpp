/*
 * Turns diagnostics text into stored sections and a tree of titles, groups and labels. Load and
 * LoadBytes follow one path: Reset, then AddLine for each line until one is refused, then Finish,
 * which works on whatever was stored. AddLine sends titles to AddTitle, which moves m_block
 * through the tests of a run, and files rows under m_szKey, set by the latest section line, so the
 * order of lines matters.
 */
#include "controls/diagnostics/CDiaReader.h"

#include "lib/records/CStringSplitter.h"
#include "lib/records/CValueParser.h"
#include "platform/core/FileException.h"

namespace {

constexpr size_t kChunk = 64 * 1024;

// Takes the next whole line of bytes from pos; false when none is left.
bool NextLine(std::string_view bytes, size_t& pos, std::string& text) {
    // On false, pos and text stay untouched, so ReadLine can add bytes and try again from the same
    // place. With "ab\r\n" at pos 0, end is 3, stop drops to 2, text becomes "ab" and pos 4.
    const size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) {
        return false;
    }
    size_t stop = end;
    if (stop > pos && bytes[stop - 1] == '\r') {
        --stop;
    }
    text.assign(bytes.substr(pos, stop - pos));
    pos = end + 1;
    return true;
}

}  // namespace

bool CDiaLineReader::ReadLine(std::string& text) {
    for (;;) {
        if (NextLine(m_buffer, m_pos, text)) {
            return true;
        }
        if (m_bEnd) {
            return false;
        }
        // Only the unfinished line moves to the front; a line longer than kChunk grows here over
        // several reads.
        m_buffer.erase(0, m_pos);
        m_pos = 0;
        const size_t have = m_buffer.size();
        m_buffer.resize(have + kChunk);
        const size_t got = m_file.Read(m_buffer.data() + have, kChunk);
        m_buffer.resize(have + got);
        // NextLine gets one more try after this, then m_bEnd ends the loop.
        if (got == 0) {
            m_bEnd = true;
        }
    }
}

void CDiaReader::Reset() {
    m_sections.clear();
    m_tree.clear();
    m_block = Block::None;
    m_iShow = -1;
    m_iBadLine = 0;
    m_fAmbient = 25.0f;
    m_szKey.clear();
    m_bHasKey = false;
    m_bCompleted = false;
    // The first root takes index 0 and is the parent of new groups until AddTitle accepts a title.
    m_iGroup = AddItem(kFirstRoot, -1);
    m_iPhase = -1;
}

int CDiaReader::Load(const std::string& path) {
    Reset();
    platform::File file;
    if (!file.Open(path, platform::File::modeRead)) {
        // Reset has already run, so a failed open also discards what an earlier Load stored.
        return kCannotOpen;
    }
    CDiaLineReader reader(file);
    std::string line;
    int iLine = 0;
    try {
        while (reader.ReadLine(line)) {
            ++iLine;
            if (!AddLine(line)) {
                m_iBadLine = iLine;
                break;
            }
        }
    } catch (const platform::FileException&) {
        // What could not be read counts as a damaged line.
        m_iBadLine = iLine + 1;
    }
    Finish();
    return m_iBadLine == 0 ? kComplete : kMalformed;
}

int CDiaReader::LoadBytes(std::string_view bytes) {
    Reset();
    size_t pos = 0;
    std::string line;
    int iLine = 0;
    while (NextLine(bytes, pos, line)) {
        ++iLine;
        if (!AddLine(line)) {
            m_iBadLine = iLine;
            break;
        }
    }
    Finish();
    return m_iBadLine == 0 ? kComplete : kMalformed;
}

int CDiaReader::AddItem(const std::string& text, int parent) {
    // Parents are indexes, not pointers, so they stay valid when the vector grows.
    m_tree.push_back({text, parent});
    return static_cast<int>(m_tree.size()) - 1;
}

bool CDiaReader::AddTitle(const std::string& title) {
    bool accepted = false;
    if (title == "Extended Diagnostics") {
        // A new run starts the order of tests over and forgets an earlier completion line, so with
        // several runs in one file the last one decides.
        m_block = Block::None;
        m_bCompleted = false;
        accepted = true;
    } else if (title == "Analyser Diagnostics") {
        accepted = m_block == Block::None;
        m_block = accepted ? Block::Analyser : m_block;
    } else if (title == "Cuvette Diagnostics") {
        accepted = m_block == Block::None || m_block == Block::Analyser;
        m_block = accepted ? Block::Cuvette : m_block;
    } else if (title == "PELNO Diagnostics") {
        // The cuvette test may be left out before this one, but a test title that goes back or
        // repeats within a run is refused.
        accepted = m_block == Block::Cuvette || m_block == Block::Analyser;
        m_block = accepted ? Block::Voltages : m_block;
    } else if (title == "Extended Diagnostics Completed") {
        m_bCompleted = true;
        accepted = true;
    }
    if (!accepted) {
        return false;
    }
    m_iGroup = AddItem(title, -1);
    if (title == "Extended Diagnostics") {
        m_iShow = m_iGroup;
    }
    // Makes the next section line open its own group item, even when the group's text equals the
    // last one under the previous title.
    m_iPhase = -1;
    return true;
}

bool CDiaReader::AddLine(const std::string& line) {
    if (line.size() <= 2) {
        return false;
    }
    const bool bHead = line[0] == ';';
    CStringSplitter fields;
    const int count = fields.Split(bHead ? line.substr(1) : line, "\t");
    if (bHead && count == 1) {
        return AddTitle(fields.GetAt(0));
    }
    // Inside a test, section lines, column lines and rows must all begin with a screen key or
    // "DV"; before the first test the first field is free.
    if (m_block != Block::None) {
        const std::string first = fields.GetAt(0);
        CValueParser parser;
        const bool screen = first.size() > 1 && first[0] == 'D' &&
                            parser.CheckInt(first.substr(1), 5, 1, 0, 0) == CValueParser::kGood;
        if (!screen && first != "DV") {
            return false;
        }
    }
    if (bHead) {
        if (count == 3) {
            const std::string group = fields.GetAt(1);
            const std::string label = fields.GetAt(2);
            m_szKey = group + "\t" + label;
            m_bHasKey = true;
            // Creates the section even if no row follows; a key seen before keeps its rows and
            // gets the new ones appended.
            m_sections[m_szKey];
            // Neighbouring sections of one group share an item, while groups in the order A, B, A
            // give two items for A.
            if (m_iPhase < 0 || m_tree[static_cast<size_t>(m_iPhase)].text != group) {
                m_iPhase = AddItem(group, m_iGroup);
            }
            AddItem(label, m_iPhase);
        }
        return true;
    }
    if (!m_bHasKey) {
        return false;
    }
    m_sections[m_szKey].push_back(line);
    return true;
}

void CDiaReader::Finish() {
    m_fAmbient = 25.0f;
    const auto hqv = m_sections.find("HQV Test\tTemperatures");
    if (hqv != m_sections.end() && !hqv->second.empty()) {
        CStringSplitter fields;
        // A D2 row has 10 fields: key, id, time stamp, then the seven readings with TAMB first,
        // hence index 3. Another count leaves 25.0.
        if (fields.Split(hqv->second.back(), "\t") == 10) {
            CValueParser parser;
            m_fAmbient = parser.GetFloat(fields.GetAt(3));
        }
    }
}

std::string CDiaReader::FirstRow(const std::string& group, const std::string& label) const {
    const auto it = m_sections.find(group + "\t" + label);
    return it == m_sections.end() || it->second.empty() ? std::string() : it->second.front();
}
