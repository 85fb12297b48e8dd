#include "platform/gfx/TextFit.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(CompactPath, KeepsWhatFitsAndTheFileNameAlways) {
    const Font font = Font::FromPoints("MS Sans Serif", 8);
    const std::string path = "/home/dana/.local/share/orvane/Users/DanaLee/quick1.txt";
    EXPECT_EQ(CompactPath(path, font, font.Width(path)), path);

    const struct { int width; } cases[] = {{150}, {100}, {60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const std::string shown = CompactPath(path, font, c.width);
        EXPECT_LE(font.Width(shown), c.width);
        EXPECT_EQ(shown.substr(shown.size() - 11), "/quick1.txt");
        EXPECT_NE(shown.find("..."), std::string::npos);
        EXPECT_EQ(path.compare(0, shown.find("..."), shown, 0, shown.find("...")), 0)
            << "it starts as the path does";
    }
    // Too narrow even for the name: the name stays whole.
    EXPECT_EQ(CompactPath(path, font, 10), ".../quick1.txt");
    // No folder to give way: the text as it is.
    EXPECT_EQ(CompactPath("quick1-with-a-long-name.txt", font, 10), "quick1-with-a-long-name.txt");
}

// A word wider than the static goes over lines of its own, each as wide as
// fits, broken between folders where a folder ends in the line; taking the
// breaks out gives the text back, and everything narrower stays as it was.
TEST(BreakLongWords, BreaksOnlyWhatIsWiderThanTheStatic) {
    const Font font = Font::FromPoints("MS Sans Serif", 8);
    const std::string path = "'/tmp/orvane-quickcheck-x1y2z3/Users/AnnaSmith/Tabrixs/leaf1.dat'";
    const std::string text = "Keep it, as it is, in\r\n" + path + " and clean up the file?";
    const int width = font.Width(path) / 2 + 4;
    const std::string shown = BreakLongWords(text, font, width);
    std::string joined = shown;
    for (size_t at = 0; (at = joined.find("\r\n", at)) != std::string::npos;) {
        // Only the first line end is the text's own.
        if (at == text.find("\r\n")) {
            at += 2;
            continue;
        }
        joined.erase(at, 2);
    }
    EXPECT_EQ(joined, text);
    size_t start = 0;
    int lines = 0;
    while (start <= shown.size()) {
        const size_t end = shown.find("\r\n", start);
        const std::string line = shown.substr(start, end == std::string::npos ? end : end - start);
        for (size_t w = 0; w <= line.size();) {
            const size_t blank = line.find(' ', w);
            const std::string word = line.substr(w, blank == std::string::npos ? blank : blank - w);
            EXPECT_LE(font.Width(word), width) << word;
            w = blank == std::string::npos ? line.size() + 1 : blank + 1;
        }
        ++lines;
        if (end == std::string::npos) {
            break;
        }
        start = end + 2;
    }
    EXPECT_GE(lines, 3) << shown;
    // Each piece of the path ends a folder, but where one folder alone is
    // too wide.
    EXPECT_NE(shown.find("/\r\n"), std::string::npos) << shown;
    EXPECT_EQ(BreakLongWords(text, font, font.Width(path)), text);
    // A word without a folder to end is cut where the line is full.
    const std::string word(40, 'W');
    EXPECT_EQ(BreakLongWords(word, font, font.Width(std::string(15, 'W'))),
              std::string(15, 'W') + "\r\n" + std::string(15, 'W') + "\r\n" + std::string(10, 'W'));
}

TEST(TextHeight, CountsTheLinesTheStaticWrapsTheTextInto) {
    const Font font = Font::FromPoints("MS Sans Serif", 8);
    const int line = font.Metrics().height;
    EXPECT_EQ(TextHeight("one", font, 100), line);
    EXPECT_EQ(TextHeight("one\r\ntwo\r\n", font, 100), 3 * line);
    EXPECT_EQ(TextHeight("one two", font, font.Width("one")), 2 * line);
}

}  // namespace
}  // namespace platform
