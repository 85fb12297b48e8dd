// orvane_graph_demo: the session graph of a data file's first session on the
// web host, with its value list and the description of its recording, until
// the analysis library's Information dialog shows it.
// Options: --port N, --home DIR, --file DATAFILE (a data file, type 8000).
#include <string>

#include "analysis/dialogs/CDataSessionGraphWnd.h"
#include "analysis/dialogs/CRecordingInfo.h"
#include "analysis/model/CRecordFileReader.h"
#include "frontend/e2e/DataFileDemo.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Ui.h"

using namespace platform;

namespace {

constexpr uint32_t IDC_GRAPH = 1070;
constexpr uint32_t IDC_VALUES = 1071;
constexpr uint32_t IDC_RECORDING = 1072;
constexpr uint32_t IDC_FILE = 1073;

// Built once, at the first call, and alive until the program ends, so references and pointers into
// it stay valid. Rectangles are left, top, right, bottom: the value list runs from x = 380 to 540
// inside a width of 547.
const DialogTemplate& GraphTemplate() {
    static const DialogTemplate tmpl{
        950,
        "Session Graph",
        {0, 0, 547, 294},
        WS_POPUP,
        {dlg::LText("", IDC_FILE, {7, 5, 373, 15}),
         dlg::Control(ControlKind::Custom, "", IDC_GRAPH, {7, 19, 373, 263}),
         dlg::Control(ControlKind::ListView, "", IDC_VALUES, {380, 19, 540, 169},
                      WS_TABSTOP | WS_BORDER | LVS_REPORT),
         dlg::Control(ControlKind::ListView, "", IDC_RECORDING, {380, 175, 540, 263},
                      WS_TABSTOP | WS_BORDER | LVS_REPORT),
         dlg::DefPushButton("OK", IDOK, {487, 272, 540, 286})},
        std::nullopt};
    return tmpl;
}

class GraphDemoDlg : public Dialog {
public:
    // The font is answered as a pointer into the static template, which outlives the dialog; a
    // pointer to a local copy would dangle.
    GraphDemoDlg(Ui& ui, std::string file) : Dialog(GraphTemplate(), ui), file_(std::move(file)) {
        // The graph draws its texts in the dialog's font.
        On(WM_GETFONT,
           [](uintptr_t, intptr_t) { return reinterpret_cast<intptr_t>(&GraphTemplate().font); });
    }

protected:
    // The graph is attached to its control and given its value list before ShowSession hands it
    // data.
    bool OnInitDialog() override {
        graph_.SubclassDlgItem(IDC_GRAPH, *this);
        auto* values = GetDlgItemAs<ListView>(IDC_VALUES);
        values->InsertColumn(0, "", LVCFMT_LEFT, 70);
        values->InsertColumn(1, "0", LVCFMT_LEFT, 150);
        graph_.SetValueList(values);
        // Picking a trace's row makes it the current trace.
        OnNotify(IDC_VALUES, NM_CLICK, [this, values](NMHDR& hdr) {
            const int row = reinterpret_cast<NMLISTVIEW&>(hdr).iItem;
            // A click beside the rows gives a negative row, which must be ruled out before its
            // item data is read. Negative item data marks a row that stands for no trace.
            if (row >= 0 && values->GetItemData(row) >= 0) {
                graph_.SelectTrace(static_cast<int>(values->GetItemData(row)));
            }
            return intptr_t{0};
        });
        ShowSession();
        return Dialog::OnInitDialog();
    }

private:
    void ShowSession() {
        CRecordFileReader reader(GetUi()->GetHost());
        // The checks run left to right, so nothing is loaded from a file that did not open, and
        // session 0 is read only when there is at least one. On failure the dialog still opens,
        // with the message in place of the file name.
        if (reader.Open(file_, 8000) != 1 || reader.Load(nullptr, 0) != 1 ||
            reader.GetSessionCount() < 1) {
            SetDlgItemText(IDC_FILE, "Cannot read " + file_);
            return;
        }
        const CDataSession session = reader.GetSession(0, 1, 0);
        SetDlgItemText(IDC_FILE, reader.GetFileName() + "  " + reader.GetSessionListText(0));
        graph_.LoadLimits(nullptr);
        // All three sets are filled from the same points of the session; nothing is recalculated
        // here.
        graph_.SetGraphPoints(8000, session.GetGraphPoints());
        graph_.SetRecalculatedPoints(8000, session.GetGraphPoints());
        graph_.SetKflMeasurements(8000, session.GetGraphPoints());

        CRecordingInfo recording;
        recording.LoadFromItem(session.Header().GetRecording());
        CResponseBlock response = session.GetCurrentResponseBlock();
        recording.FillRecordingList(GetDlgItemAs<ListView>(IDC_RECORDING), 201,
                                    response.GetDetails(), session.GetBatchResponse().GetDetails());
        auto* list = GetDlgItemAs<ListView>(IDC_RECORDING);
        // This dialog inserts no columns into the recording list itself, so the widths are set
        // only after FillRecordingList has run.
        list->SetColumnWidth(0, 110);
        list->SetColumnWidth(1, 120);
    }

    std::string file_;
    CDataSessionGraphWnd graph_;
};

}  // namespace

int main(int argc, char** argv) {
    return RunDataFileDemo(argc, argv, "orvane_graph_demo", ORVANE_GRAPH_DEMO_FILE,
                           [](Ui& ui, const std::string& file) {
                               // The dialog lives on the stack for the whole modal run; its result
                               // goes back to RunDataFileDemo, which turns a negative one into
                               // exit code 1.
                               GraphDemoDlg dlg(ui, file);
                               return dlg.DoModal();
                           });
}
