/*
 * Tests a batch-response file level by level and shows the findings as list rows. Both RunFor
 * methods store the path and add-on type and open the dialog; OnInitDialog then either waits for
 * the Test button or tests at once. TestFile loads the file and hands it to Test, which loads the
 * response and treatment of each enabled level and returns 0, 1 or 2. iResult carries that value
 * to the Close button, which ends the dialog with it.
 */
#include "controls/recording/CBatchTestDlg.h"

#include "lib/settings/CBatchResponseFile.h"
#include "lib/settings/CResponseFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "platform/core/Text.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ListView.h"
#include "resources/dialogs/BatchEditorDialogs.h"

using platform::Format;

namespace {

const platform::Font& ListFont() {
    static const platform::Font font = platform::Font::FromPoints("MS Sans Serif", 8);
    return font;
}

}  // namespace

// The host and clock are taken from the parent's Ui right away, because Test needs them for its
// file objects even when this dialog has no window; parent must therefore not be null.
CBatchTestDlg::CBatchTestDlg(platform::Window* parent)
    : platform::Dialog(res::dialogs::BatchTest(), parent),
      m_host(parent->GetUi()->GetHost()),
      m_clock(parent->GetUi()->Loop().GetClock()) {}

int CBatchTestDlg::RunForEditor(const std::string& path, int pluginType) {
    szRsbFile = path;
    iPluginType = pluginType;
    bTestAtOpen = 0;
    iResult = kNoFindings;
    return DoModal();
}

// bTestAtOpen makes OnInitDialog run the test by itself, so DoModal can return 0 without the
// dialog having been shown.
int CBatchTestDlg::RunForRecording(const std::string& path, int, int, int, int, int,
                                   int pluginType) {
    szRsbFile = path;
    iPluginType = pluginType;
    bTestAtOpen = 1;
    iResult = kNoFindings;
    return DoModal();
}

bool CBatchTestDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    // Hidden until the outcome is known, so a recording whose batch has no findings starts without
    // a dialog flashing up.
    ShowWindow(platform::SW_HIDE);
    CreateColumns();
    if (bTestAtOpen == 1) {
        if (platform::Window* test = GetDlgItem(kIdTest)) {
            test->EnableWindow(false);
        }
        iResult = TestFile(szRsbFile);
        if (iResult == kNoFindings) {
            EndDialog(kNoFindings);
            return false;
        }
    }
    ShowWindow(platform::SW_SHOW);
    return true;
}

void CBatchTestDlg::CreateColumns() {
    auto* list = GetDlgItemAs<platform::ListView>(kIdList);
    // ClearList comes here before each test; columns that already exist are kept, not added twice.
    if (list == nullptr || list->GetColumnCount() > 1) {
        return;
    }
    const platform::Font& font = ListFont();
    list->InsertColumn(0, "Level ", platform::LVCFMT_LEFT, font.Width("LEVEL XX ") + 15);
    list->InsertColumn(1, "", platform::LVCFMT_LEFT, font.Width("Batch Response  ") + 15);
    list->InsertColumn(2, "Result", platform::LVCFMT_LEFT,
                       font.Width("Some kind of lengthy result that takes explaining and needs "
                                  "to be pretty wide for displaying") +
                           15);
}

void CBatchTestDlg::ClearList() {
    if (auto* list = GetDlgItemAs<platform::ListView>(kIdList)) {
        list->DeleteAllItems();
    }
    CreateColumns();
}

void CBatchTestDlg::AddRow(const std::string& label, const std::string& kind,
                           const std::string& text) {
    // Without a window the row is dropped, yet Test still works out its result.
    auto* list = IsWindow() ? GetDlgItemAs<platform::ListView>(kIdList) : nullptr;
    if (list == nullptr) {
        return;
    }
    const auto add = [list](const std::string& a, const std::string& b, const std::string& c) {
        const int row = list->InsertItem(list->GetItemCount(), a);
        list->SetItemText(row, 1, b);
        list->SetItemText(row, 2, c);
    };
    // Splits at each CR LF: "A", CR LF, "B" gives the full row with "A" and then a row that holds
    // only "B". A text without a break needs the first add alone, as substr up to npos is the
    // whole text.
    size_t start = 0;
    size_t end = text.find("\r\n");
    add(label, kind, text.substr(0, end));
    while (end != std::string::npos) {
        start = end + 2;
        end = text.find("\r\n", start);
        add("", "", text.substr(start, end == std::string::npos ? end : end - start));
    }
}

int CBatchTestDlg::Test(CBatchResponseFile& file, int clear) {
    if (clear) {
        ClearList();
    }
    iEnabledLevels = 0;
    bool errors = false;
    bool warnings = false;
    for (int k = 0; k < CBatchResponseFile::kLevels; ++k) {
        const BatchLevel& level = file.levels[static_cast<size_t>(k)];
        const std::string label = Format("Level %d", k + 1);
        if (level.Enabled != 1) {
            AddRow(label, "", "");
            continue;
        }
        ++iEnabledLevels;
        // Whether the response or the module's checks found something.
        bool found = false;
        CResponseFile response(m_host, m_clock);
        response.path = level.RspPath.Get();
        if (response.LoadAndCheck(level.RspIndex, level.RspId, 0, 1) != 1) {
            const int status = response.status;
            const bool known = status == kStatusInvalidValues || status == kStatusIndexNotFound ||
                               status == kStatusIdDifferent;
            AddRow(label, "Response",
                   known ? CResponseFile::GetStatusText(status) : "Errors loading File");
            errors = true;
            found = true;
        } else if (iPluginType == 1) {
            // Only a response that loaded says what the module would get.
            if (response.current.PAREntered != 0) {
                AddRow(label, "KFL", "Light Control Error");
                warnings = true;
                found = true;
            }
            if (response.current.LightType == 0) {
                AddRow(label, "KFL", "Light Type Error");
                warnings = true;
                found = true;
            }
        }
        if (level.UseTreatment == 1) {
            CTreatmentFile treatment(m_host, m_clock);
            treatment.path = level.TrtPath.Get();
            if (treatment.LoadOrReport(level.TrtIndex, level.TrtId, 0, 1) != 1) {
                const int status = treatment.status;
                AddRow(label, "Treatment",
                       CTreatmentFile::IsFixableStatus(status)
                           ? CTreatmentFile::GetStatusText(status)
                           : "Errors loading file");
                // A failed treatment writes the closing row here and skips the one below, so the
                // level still ends with a single "Enabled" row.
                AddRow(label, "Enabled", "Errors");
                errors = true;
                continue;
            }
        }
        // found covers the KFL warnings too, so a level with nothing but warnings also ends in
        // "Errors".
        AddRow(label, "Enabled", found ? "Errors" : "OK");
    }
    // Errors outweigh warnings: a light type warning in level 1 and an unloadable response in
    // level 3 give kErrors, while the warning alone gives kWarningsOnly.
    if (warnings) {
        return errors ? kErrors : kWarningsOnly;
    }
    if (errors) {
        return kErrors;
    }
    AddRow("", "Batch Response", "OK");
    return kNoFindings;
}

// A file that cannot be loaded counts as kErrors, with one row naming the path. Test gets clear 0
// because the list has just been emptied.
int CBatchTestDlg::TestFile(const std::string& path) {
    ClearList();
    CBatchResponseFile file(m_host, m_clock);
    file.path = path;
    if (file.Load(1) == 1) {
        return Test(file, 0);
    }
    AddRow("File", "", Format("Unable to load '%s'", path.c_str()));
    return kErrors;
}

bool CBatchTestDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    if (platform::HiWord(wParam) == platform::BN_CLICKED) {
        switch (platform::LoWord(wParam)) {
            case kIdTest:
                iResult = TestFile(szRsbFile);
                return true;
            case kIdClose:
                EndDialog(iResult);
                return true;
            default:
                break;
        }
    }
    return platform::Dialog::OnCommandMessage(wParam, lParam);
}
