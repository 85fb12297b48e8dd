// orvane_info_demo: the Information dialog on a data file, as the analysis
// dialogs open it: the pages of the file's first session, the session box,
// the graph and the resizable frame.
// Options: --port N, --home DIR, --file DATAFILE (a data file, type 8000).
#include <iostream>
#include <memory>
#include <string>

#include "analysis/dialogs/CInformationDlg.h"
#include "analysis/model/CRecordFileReader.h"
#include "frontend/e2e/DataFileDemo.h"
#include "platform/core/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {

// The owner of the open file, answering the dialog's requests as the
// analysis dialogs do.
class InfoOwner : public Window {
public:
    InfoOwner(Ui& ui, CRecordFileReader& reader) : Window(ui, "Analysis", 0), reader_(reader) {
        CProcessingOptions options;
        ViewSettings limits{};
        options.SetDefaultLimits(limits);
        limits_ = limits[0];
        On(CInformationDlg::UM_SHOW_SESSION_VIEW, [this](uintptr_t code, intptr_t item) {
            const int page = CInformationDlg::GetViewPage(
                static_cast<int>(code), static_cast<int>(item), reader_.GetSessionCount());
            if (page < 0) {
                return intptr_t{0};
            }
            if (code == CInformationDlg::kViewSession) {
                reader_.GetSession(static_cast<int>(item), 1, 1);
            }
            Show(page);
            return intptr_t{1};
        });
    }

    int Show(int page) {
        if (!dlg_) {
            dlg_ = std::make_unique<CInformationDlg>(this);
        }
        dlg_->SetSession(8000, reader_.GetCurrentSession(), limits_);
        if (dlg_->IsWindow()) {
            return 0;
        }
        const int count = reader_.GetSessionCount();
        for (int i = 0; i < count; ++i) {
            dlg_->m_sessionTexts.push_back(Format("Session %d of %d - %s", i + 1, count,
                                                  reader_.GetSessionListText(i).c_str()));
        }
        const int result = dlg_->Run(page, count, reader_.GetFileName(), "tabrix.hlp");
        limits_ = dlg_->GetGraphRecord();
        dlg_.reset();
        return result;
    }

private:
    CRecordFileReader& reader_;
    std::unique_ptr<CInformationDlg> dlg_;
    ViewLimitRecord limits_{};
};

}  // namespace

int main(int argc, char** argv) {
    return RunDataFileDemo(argc, argv, "orvane_info_demo", ORVANE_INFO_DEMO_FILE,
                           [](Ui& ui, const std::string& file) {
                               CRecordFileReader reader(ui.GetHost(), &ui.Loop());
                               if (reader.Open(file, 8000) != 1 || reader.Load(nullptr, 0) != 1) {
                                   std::cerr << "cannot read " << file << "\n";
                                   return -1;
                               }
                               InfoOwner owner(ui, reader);
                               return owner.Show(CInformationDlg::kPageGraphs);
                           });
}
