#include "resources/AllDialogTemplates.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "platform/gfx/RecordingCanvas.h"
#include "platform/ui/DialogUnits.h"

namespace res::dialogs {
namespace {

// The list holds every template that the headers of resources/dialogs
// define, each once: the dialog gallery shows what it holds.
TEST(AllDialogTemplates, ListsEveryTemplateOfTheDialogHeadersOnce) {
    const std::filesystem::path dialogs =
        std::filesystem::path(ORVANE_FIXTURES).parent_path().parent_path() / "dialogs";
    size_t defined = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dialogs)) {
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        for (size_t at = text.find("static const platform::DialogTemplate ");
             at != std::string::npos;
             at = text.find("static const platform::DialogTemplate ", at + 1)) {
            ++defined;
        }
    }
    const auto& all = AllDialogTemplates();
    EXPECT_GT(defined, 0u);
    EXPECT_EQ(all.size(), defined);

    std::set<std::string> names;
    std::set<const platform::DialogTemplate*> templates;
    for (const ListedTemplate& listed : all) {
        SCOPED_TRACE(listed.name);
        EXPECT_TRUE(names.insert(listed.name).second);
        const platform::DialogTemplate& t = listed.get();
        EXPECT_TRUE(templates.insert(&t).second);
        // Only a popup that paints its own face (the loading popup) has no
        // controls.
        EXPECT_EQ(t.controls.empty(), std::string(listed.name) == "LoadingFile");
        EXPECT_GT(t.rect.Width(), 0);
        EXPECT_GT(t.rect.Height(), 0);
    }
}

// A sentence split over two statics, one under the other, reads as one only
// when the second's text goes on at the line after the first's last line:
// the first static must end where its wrapped text ends, not a part of a line
// lower. Measured in the dialog's font, as the window and the page wrap it.
TEST(AllDialogTemplates, ASentenceSplitOverTwoStaticsGoesOnAtTheNextLine) {
    const auto continues = [](const platform::ControlTemplate& first,
                              const platform::ControlTemplate& second) {
        const size_t last = first.text.find_last_not_of(' ');
        return first.kind == platform::ControlKind::Static &&
               second.kind == platform::ControlKind::Static && last != std::string::npos &&
               std::string_view(".:!?)").find(first.text[last]) == std::string_view::npos &&
               !second.text.empty() && std::islower(static_cast<unsigned char>(second.text[0])) &&
               first.rect.left == second.rect.left && first.rect.right == second.rect.right &&
               second.rect.top >= first.rect.top;
    };
    size_t pairs = 0;
    for (const ListedTemplate& listed : AllDialogTemplates()) {
        const platform::DialogTemplate& t = listed.get();
        for (const platform::ControlTemplate& first : t.controls) {
            for (const platform::ControlTemplate& second : t.controls) {
                if (&first == &second || !continues(first, second)) {
                    continue;
                }
                const platform::Rect a = platform::MapDialogRect(first.rect, t.font);
                const platform::Rect b = platform::MapDialogRect(second.rect, t.font);
                const int line = t.font.Metrics().height;
                // Only a static placed right under the other goes on with its text.
                if (b.top < a.bottom || b.top >= a.bottom + line) {
                    continue;
                }
                SCOPED_TRACE(std::string(listed.name) + ": \"" + second.text.substr(0, 30) + "\"");
                ++pairs;
                platform::RecordingCanvas canvas;
                canvas.SelectFont(t.font);
                platform::Rect text = a;
                const unsigned noPrefix =
                    (first.style & platform::SS_NOPREFIX) ? platform::DT_NOPREFIX : 0;
                canvas.DrawText(first.text, text,
                                platform::DT_CALCRECT | platform::DT_WORDBREAK | noPrefix);
                EXPECT_LE(text.bottom, a.bottom) << "the first part does not fit its static";
                // A pixel of rounding between them, never a blank part of a line.
                EXPECT_LE(b.top - text.bottom, 1)
                    << "a blank of " << b.top - text.bottom << " of a " << line
                    << "-pixel line between the parts";
                EXPECT_GE(b.top - text.bottom, 0);
            }
        }
    }
    EXPECT_GT(pairs, 0u);
}

}  // namespace
}  // namespace res::dialogs
