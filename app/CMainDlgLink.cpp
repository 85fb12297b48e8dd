// The analyser's port record and the command writer. The port itself and its
// reader and writer threads come with the instrument link; until then the
// port never opens and the program works offline.
#include "app/CMainDlg.h"

#include <algorithm>

void CMainDlg::SetPortDefaults() {
    if (!port) {
        return;
    }
    port->handle = 0;
    port->isOpen = 0;
    port->comPort = 1;
    port->baudRate = 9600;
    port->byteSize = 8;
    port->parity = 0;
    port->stopBits = 0;
}

int CMainDlg::OpenPort() {
    if (!port) {
        return 0;
    }
    if (port->isOpen != 0) {
        UpdateConnectMenu();
        return 0;
    }
    connecting = 1;
    firmwareSupportsTuning = 0;
    clockChecked = 0;
    instrumentMode = -1;
    // No serial port layer yet: the port does not exist.
    return 2;
}

int CMainDlg::ClosePort() {
    if (!port) {
        return 1;
    }
    if (port->isOpen == 0) {
        UpdateConnectMenu();
        return 1;
    }
    port->isOpen = 0;
    ResetPortBuffers(0);
    UpdateConnectMenu();
    return 1;
}

void CMainDlg::ResetPortBuffers(int reset) {
    if (!port || port->isOpen != 0 || !reset) {
        return;
    }
    port->handle = 0;
    port->commandBuffer.fill('\0');
    port->receivedCount = 0;
    port->receiveBuffer.fill('\0');
}

int CMainDlg::SendCommand(const std::string& text) {
    if (!port || port->isOpen == 0 || text.empty()) {
        return 0;
    }
    // The command buffer holds 259 characters and the terminator.
    const size_t n = std::min(text.size(), port->commandBuffer.size() - 1);
    std::copy_n(text.begin(), n, port->commandBuffer.begin());
    port->commandBuffer[n] = '\0';
    port->writeDone = 1;
    return 1;
}

intptr_t CMainDlg::OnSerialData(uintptr_t /*wParam*/, intptr_t /*lParam*/) {
    // Framing and dispatching of the analyser's lines come with the line reader.
    return 0;
}

void CMainDlg::ClearReceivedValues() {
    // The kept block, clock, battery and measurement values come with the
    // instrument link's parsers.
}
