#include "resources/AllDialogTemplates.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/RecordingCanvas.h"
#include "platform/testing/UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/UserInput.h"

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

// Every template by keys, as the dialog gallery shows it: from the first
// focus the Tab key visits every shown and enabled control with a tab stop,
// in the template's order and round, and no other; each mnemonic (letters,
// digits and punctuation) presses its button, or focuses its control or the
// control its label names. Where two controls of a template share one, the
// first answers, as the desktop's dialog manager has it.
TEST(AllDialogTemplates, EveryDialogByKeys) {
    using platform::ControlKind;
    size_t mnemonics = 0;
    size_t punctuation = 0;
    for (const ListedTemplate& listed : AllDialogTemplates()) {
        const platform::DialogTemplate& t = listed.get();
        SCOPED_TRACE(listed.name);
        platform::UiFixture f;
        platform::Dialog d(t, f.ui);
        std::vector<uint32_t> pressed;
        d.OnCommandRange(0, 0xFFFF, platform::BN_CLICKED,
                         [&pressed](uint32_t id) { pressed.push_back(id); });
        ASSERT_TRUE(d.Create());
        const auto shown = [](const platform::ControlTemplate& c) {
            return (c.style & platform::WS_VISIBLE) != 0;
        };
        const auto enabled = [](const platform::ControlTemplate& c) {
            return (c.style & platform::WS_DISABLED) == 0;
        };
        const auto stop = [&](const platform::ControlTemplate& c) {
            return (c.style & platform::WS_TABSTOP) != 0 && shown(c) && enabled(c);
        };
        std::vector<size_t> stops;
        for (size_t i = 0; i < t.controls.size(); ++i) {
            if (stop(t.controls[i])) {
                stops.push_back(i);
            }
        }
        // The template's controls by index (ids repeat: static labels).
        const auto indexOf = [&](const platform::Window* w) {
            const auto& children = d.Children();
            for (size_t i = 0; i < children.size(); ++i) {
                if (children[i] == w) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        };

        // The Tab round.
        const int first = indexOf(f.ui.GetFocus());
        if (stops.empty()) {
            EXPECT_TRUE(f.ui.GetFocus() == nullptr || f.ui.GetFocus() == &d);
        } else {
            ASSERT_EQ(first, static_cast<int>(stops.front())) << "the first focus";
            std::vector<size_t> round;
            for (size_t k = 0; k < stops.size(); ++k) {
                platform::UserInput::Key(f.ui, platform::VK_TAB);
                round.push_back(static_cast<size_t>(indexOf(f.ui.GetFocus())));
            }
            std::vector<size_t> expected(stops.begin() + 1, stops.end());
            expected.push_back(stops.front());
            EXPECT_EQ(round, expected);
        }

        // The mnemonics.
        std::set<char> seen;
        for (size_t i = 0; i < t.controls.size(); ++i) {
            const platform::ControlTemplate& c = t.controls[i];
            const char m = platform::Window::MnemonicOf(c.text);
            const bool button = c.kind == ControlKind::Button;
            const bool group = button && (c.style & platform::BS_TYPEMASK) == platform::BS_GROUPBOX;
            const bool label = c.kind == ControlKind::Static || group;
            if (m == 0 || !shown(c) || (!label && !enabled(c))) {
                continue;
            }
            // A label answers for the next control that takes the focus
            // (a label of nothing answers for nothing).
            int target = static_cast<int>(i);
            if (label) {
                target = -1;
                for (size_t k = i + 1; k < t.controls.size() && target < 0; ++k) {
                    target = stop(t.controls[k]) ? static_cast<int>(k) : -1;
                }
            }
            if (target < 0 || !seen.insert(m).second) {
                continue;
            }
            SCOPED_TRACE(std::string("mnemonic '") + m + "' of \"" + c.text + "\"");
            ++mnemonics;
            // From the first stop, with nothing pressed yet.
            if (!stops.empty()) {
                d.GotoDlgCtrl(d.Children()[stops.front()]);
            }
            pressed.clear();
            if (std::isalnum(static_cast<unsigned char>(m))) {
                platform::UserInput::Key(
                    f.ui, static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(m))),
                    platform::kModAlt);
            } else {
                ++punctuation;
                platform::UserInput::SysChar(f.ui, static_cast<char32_t>(m));
            }
            // A label only focuses; a button presses (a check box or radio
            // button takes the focus too).
            const auto at = static_cast<size_t>(target);
            const auto* b = label ? nullptr : dynamic_cast<platform::Button*>(d.Children()[at]);
            if (b && b->IsPushButton()) {
                EXPECT_EQ(pressed, std::vector<uint32_t>{t.controls[at].id});
            } else {
                EXPECT_EQ(indexOf(f.ui.GetFocus()), target);
                if (b) {
                    EXPECT_EQ(pressed, std::vector<uint32_t>{t.controls[at].id});
                }
            }
        }
    }
    EXPECT_GT(mnemonics, 300u);
    EXPECT_GT(punctuation, 20u);
}

}  // namespace
}  // namespace res::dialogs
