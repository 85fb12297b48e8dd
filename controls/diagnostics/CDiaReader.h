#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/File.h"

// Reads a diagnostics file (.dia) into its sections (a section key is the
// group, a tab and the phase label; each holds its rows as written) and the
// tree of its tests: titles are roots, groups their children, phase labels
// the groups' children. The file comes from disk: every line is checked and
// a malformed one ends the reading with its line number.
class CDiaReader {
public:
    using SectionStore = std::map<std::string, std::vector<std::string>>;

    // One item of the tree, in insertion order; parent -1 for a root.
    struct TreeItem {
        std::string text;
        int parent = -1;
    };

    // Results of Load.
    static constexpr int kMalformed = 0;
    static constexpr int kComplete = 1;
    static constexpr int kCannotOpen = -1;

    // The root that every review starts with (it stays empty).
    static constexpr const char* kFirstRoot = "PELNO Diagnostics";

    // Reads the whole file: kComplete, kMalformed (what was read is kept;
    // GetBadLine says where) or kCannotOpen.
    int Load(const std::string& path);
    // The same for bytes already in memory.
    int LoadBytes(std::string_view bytes);

    const SectionStore& Sections() const { return m_sections; }
    const std::vector<TreeItem>& Tree() const { return m_tree; }
    // The "Extended Diagnostics" root to select after reading; -1 when none.
    int GetItemToShow() const { return m_iShow; }
    // The line number (from 1) of the malformed line; 0 when none.
    int GetBadLine() const { return m_iBadLine; }
    // In tenths of a degree: the last HQV test row's TAMB, else 25.0.
    float GetAmbient() const { return m_fAmbient; }

    // Whether the file holds the completion line of its run; a run that was
    // cancelled, or that stopped, has none.
    bool IsCompleted() const { return m_bCompleted; }
    // The key of the last section line read (group, a tab, label); empty
    // when none. A run that ended early stopped in it.
    std::string GetLastSection() const { return m_bHasKey ? m_szKey : std::string(); }

    // The first row of a section, empty when it has none.
    std::string FirstRow(const std::string& group, const std::string& label) const;

private:
    enum class Block { None, Analyser, Cuvette, Voltages };

    void Reset();
    // false for a malformed line.
    bool AddLine(const std::string& line);
    bool AddTitle(const std::string& title);
    int AddItem(const std::string& text, int parent);
    void Finish();

    SectionStore m_sections;
    std::vector<TreeItem> m_tree;
    Block m_block = Block::None;
    int m_iGroup = -1;
    int m_iPhase = -1;
    int m_iShow = -1;
    int m_iBadLine = 0;
    float m_fAmbient = 25.0f;
    std::string m_szKey;
    bool m_bHasKey = false;
    bool m_bCompleted = false;
};

// Reads a file line by line through a buffer. A line is the bytes up to
// and including the next line feed; its text loses the line feed and a
// carriage return before it. Bytes at the end without a line feed are not
// a line.
class CDiaLineReader {
public:
    explicit CDiaLineReader(platform::File& file) : m_file(file) {}
    // false at the end of the file; a read error throws FileException.
    bool ReadLine(std::string& text);

private:
    platform::File& m_file;
    std::string m_buffer;
    size_t m_pos = 0;
    bool m_bEnd = false;
};
