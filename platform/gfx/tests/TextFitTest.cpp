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

}  // namespace
}  // namespace platform
