#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/File.h"
#include "platform/core/FileView.h"

namespace platform {
namespace {

class FileViewTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orvane-view-XXXXXX";
        m_folder = mkdtemp(pattern);
        m_path = m_folder + "/data.bin";
        m_page = FileView::PageSize();
        // Four pages and a bit, each byte telling where it stands.
        for (size_t i = 0; i < 4 * m_page + 100; ++i) {
            m_bytes += static_cast<char>('a' + i % 26);
        }
        File out(m_path, File::modeCreate | File::modeWrite);
        out.Write(m_bytes);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string m_folder;
    std::string m_path;
    std::string m_bytes;
    size_t m_page = 0;
};

TEST_F(FileViewTest, ShowsTheBytesOfTheFileFromAPage) {
    File file(m_path, File::modeRead);
    auto cut = std::make_shared<std::atomic<bool>>(false);
    const size_t length = m_bytes.size() - m_page;
    std::unique_ptr<FileView> view = FileView::Map(file, int64_t(m_page), length, cut);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Offset(), int64_t(m_page));
    EXPECT_EQ(std::string(view->Data(), view->Size()), m_bytes.substr(m_page));
    EXPECT_FALSE(cut->load());
    // What a mapping cannot be: no view, and the caller reads as before.
    EXPECT_EQ(FileView::Map(file, 1, length, cut), nullptr);
    EXPECT_EQ(FileView::Map(file, 0, 0, cut), nullptr);
    EXPECT_EQ(FileView::Map(File(), 0, m_page, cut), nullptr);
}

// Another program (or a writer taking back a failed write) cuts the file
// shorter while it is mapped: the bytes it no longer has read as zeros, the
// flag tells, and the program goes on.
TEST_F(FileViewTest, BytesCutFromTheFileReadAsZerosAndAreTold) {
    File file(m_path, File::modeRead);
    auto cut = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<FileView> view = FileView::Map(file, 0, m_bytes.size(), cut);
    ASSERT_NE(view, nullptr);
    const size_t kept = m_page + 10;
    ASSERT_EQ(truncate(m_path.c_str(), static_cast<off_t>(kept)), 0);
    // The page that holds the new end is still the file's.
    EXPECT_EQ(std::string(view->Data(), kept), m_bytes.substr(0, kept));
    EXPECT_FALSE(cut->load());
    const std::string after(view->Data() + 2 * m_page, m_bytes.size() - 2 * m_page);
    EXPECT_EQ(after, std::string(after.size(), '\0'));
    EXPECT_TRUE(cut->load());
    // The view goes as any other.
    view.reset();
    std::unique_ptr<FileView> again = FileView::Map(file, 0, kept, cut);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::string(again->Data(), kept), m_bytes.substr(0, kept));
}

// A bus error that is no read of a view ends the program as it did before.
TEST_F(FileViewTest, OtherBusErrorsStillEndTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    File file(m_path, File::modeRead);
    auto cut = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<FileView> view = FileView::Map(file, 0, m_page, cut);
    ASSERT_NE(view, nullptr);
    EXPECT_DEATH(std::raise(SIGBUS), "");
    EXPECT_FALSE(cut->load());
}

}  // namespace
}  // namespace platform
