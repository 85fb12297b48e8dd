#include "resources/AllDialogTemplates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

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

}  // namespace
}  // namespace res::dialogs
