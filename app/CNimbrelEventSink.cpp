/*
 * Hands the live data control's events directly to the main dialog's OnNimbrel handlers, in the
 * control's own call and with unchanged arguments.
 */
#include "app/CNimbrelEventSink.h"

#include "app/CMainDlg.h"

void CNimbrelEventSink::DoSendNewControlValues(const std::string& szNewBLine4) {
    dlg_.OnNimbrelDoSendNewControlValues(szNewBLine4);
}

void CNimbrelEventSink::DoFullInfo() {
    dlg_.OnNimbrelDoFullInfo();
}

// The rectangle is given as position plus width and height, unlike CPlotwick::GetPosition, which
// works with right and bottom edges.
void CNimbrelEventSink::OnMaxMin(int16_t iLeft, int16_t iTop, int16_t iWidth, int16_t iHeight,
                                 int16_t bMaximized) {
    dlg_.OnNimbrelOnMaxMin(iLeft, iTop, iWidth, iHeight, bMaximized);
}

void CNimbrelEventSink::DataDumpMessage(const std::string& szMsg, int16_t bPromptToClear) {
    dlg_.OnNimbrelDataDumpMessage(szMsg, bPromptToClear);
}

void CNimbrelEventSink::DoRequestControlValues() {
    dlg_.OnNimbrelDoRequestControlValues();
}
