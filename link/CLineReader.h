#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "link/CommPortInfo.h"
#include "link/ILineReaderHost.h"

// The handler of the reader's data message: filters the chunk's characters
// into the pending text, frames it into lines at carriage returns and hands
// each to the dispatcher, then releases the reader. The pending text and the
// line counter belong to the caller, which keeps them between chunks.
class CLineReader {
public:
    static constexpr size_t kLineLength = 79;
    static constexpr size_t kPendingLimit = 3000;

    CLineReader(std::string& pendingText, unsigned& lineCount, ILineReaderHost& host)
        : pendingText_(pendingText), lineCount_(lineCount), host_(host) {}

    // The data message of port with its wParam: the chunk waiting in the
    // record, or the lost link. Always 1.
    int OnSerialData(CommPortInfo& port, uintptr_t wParam);
    // One chunk of received bytes, the port's stream having reached
    // streamEnd with it (when known). Always 1.
    int OnChunk(const char* data, size_t count, uint64_t streamEnd = ILineReaderHost::kUnknownEnd);

    // Digits, capitals, LF, CR, space and "*+,-.".
    static bool IsLineCharacter(unsigned char c);
    // What a rejected character turns the pending text into once connected:
    // an E line with error 60, "Bad character received".
    static std::string_view BadCharacterLine();

private:
    std::string& pendingText_;
    unsigned& lineCount_;
    ILineReaderHost& host_;
};
