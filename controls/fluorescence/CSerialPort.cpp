/*
 * Sends commands to the module and reads its replies over an IModuleLine it owns. Open comes
 * first, since Write and Read return 0 on a closed port. The wake-up thread borrows the line and
 * the stop event, so it has to end before either goes away.
 */
#include "controls/fluorescence/CSerialPort.h"

#include "controls/fluorescence/CModuleSerialLine.h"
#include "controls/fluorescence/KflWire.h"
#include "controls/fluorescence/WakeUpThread.h"

CSerialPort::CSerialPort(std::unique_ptr<IModuleLine> line) : m_line(std::move(line)) {
    if (!m_line) {
        m_line = std::make_unique<CModuleSerialLine>();
    }
}

CSerialPort::~CSerialPort() {
    Close();
    // Close skips a port that is not open, and destroying a joinable thread would end the program.
    JoinWakeUp();
}

int CSerialPort::Open(int iPort) {
    if (IsOpen()) {
        return 0;
    }
    const int result = m_line->Open(iPort);
    if (result != 0) {
        return result;
    }
    m_iPort = static_cast<uint8_t>(iPort);
    m_stop.Reset();
    m_line->Purge();
    m_bOpen = 1;
    return 1;
}

int CSerialPort::Close() {
    if (IsOpen()) {
        // The wake-up thread uses the line: it ends before the line closes.
        StopWakeUp();
        m_bOpen = 0;
        m_line->Close();
    }
    return 1;
}

void CSerialPort::StopWakeUp() {
    if (m_wakeUp.joinable()) {
        m_stop.Set();
        m_wakeUp.join();
    }
}

void CSerialPort::JoinWakeUp() {
    if (m_wakeUp.joinable()) {
        m_wakeUp.join();
    }
}

void CSerialPort::StartWakeUp(ProgressPoster post) {
    // Assigning over a joinable thread would end the program, so an earlier wake-up is waited out,
    // not stopped.
    JoinWakeUp();
    // A stop set after the last thread's final wait would still be pending and end the new one at
    // its first wait.
    m_stop.Reset();
    m_wakeUp = std::thread([this, post = std::move(post)] { WakeUpThread(*m_line, m_stop, post); });
}

int CSerialPort::Write(const uint8_t* bytes, int count) {
    if (!IsOpen() || count <= 0 || bytes == nullptr) {
        return 0;
    }
    m_line->Write(bytes, static_cast<size_t>(count));
    m_line->Pause(kWritePauseMs);
    return 1;
}

int CSerialPort::Read(uint8_t* buffer, int count) {
    if (!IsOpen() || count <= 0 || buffer == nullptr) {
        return 0;
    }
    // A failed line reports -1, which also falls short of count.
    if (m_line->WaitQueued(count, kReadBudgetMs) < count) {
        return 0;
    }
    return m_line->Read(buffer, static_cast<size_t>(count));
}

int CSerialPort::SendCommand(uint8_t command, const uint8_t* payload, int length) {
    const uint8_t frame[2] = {command, command};
    if (Write(frame, 2) == 0) {
        return 0;
    }
    if (payload != nullptr && length > 0) {
        return Write(payload, length);
    }
    return 1;
}

void CSerialPort::SendPad() {
    static const uint8_t kPad[kflwire::kPadLength] = {};
    Write(kPad, sizeof kPad);
    m_line->Pause(0);
    m_line->Pause(1);
}
