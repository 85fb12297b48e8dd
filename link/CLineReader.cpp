/*
 * Turns raw serial chunks into lines: characters are filtered into the pending text, which is cut
 * at carriage returns, and each line goes to the host after the stream position where it ended. An
 * unfinished line stays in the pending text until a later chunk completes it. The reader is
 * released only at the end, when the chunk has been used up.
 */
#include "link/CLineReader.h"

#include <algorithm>

bool CLineReader::IsLineCharacter(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '\n' || c == '\r' || c == ' ' ||
           c == '*' || c == '+' || c == ',' || c == '-' || c == '.';
}

std::string_view CLineReader::BadCharacterLine() {
    // Six characters and 73 spaces make the 79 a line needs, and the CR completes it at once.
    static const std::string line = " E,+60" + std::string(73, ' ') + "\r";
    return line;
}

int CLineReader::OnSerialData(CommPortInfo& port, uintptr_t wParam) {
    if (!host_.IsPortOpen()) {
        return 1;
    }
    if (wParam == CommPortInfo::kLinkLost) {
        host_.OnLinkLost();
        return 1;
    }
    const int count = port.TakeChunk();
    // No chunk waits, so there is nothing to release the reader for.
    if (count < 0) {
        return 1;
    }
    return OnChunk(port.receiveBuffer, static_cast<size_t>(count), port.BytesTaken());
}

int CLineReader::OnChunk(const char* data, size_t count, uint64_t streamEnd) {
    if (!host_.IsPortOpen()) {
        return 1;
    }
    for (size_t i = 0; i < count; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (IsLineCharacter(c)) {
            pendingText_ += static_cast<char>(c);
        } else if (host_.HandshakeComplete()) {
            // Replaces all that was gathered, including earlier lines of this chunk; later
            // characters follow the error line.
            pendingText_.assign(BadCharacterLine());
        } else {
            pendingText_ += '0';
        }
    }

    // A line begins with a space, so whatever stands before the first one is dropped.
    const size_t space = pendingText_.find(' ');
    if (space == std::string::npos) {
        pendingText_.clear();
    } else if (space > 0) {
        pendingText_.erase(0, space);
    }

    const size_t first = pendingText_.find('\r');
    if (first == kLineLength || first == std::string::npos) {
        host_.StopNoDataWatchdog();
    } else {
        pendingText_.erase(0, first + 1);  // the tail of a line whose start was lost
    }

    // The line is copied out, since a handler may change the pending text.
    // The text holds less than the limit plus one chunk, so this stays off
    // the heap.
    char line[kPendingLimit + CommPortInfo::kReceiveSize];
    for (size_t cr = pendingText_.find('\r'); cr != std::string::npos;
         cr = pendingText_.find('\r')) {
        if (!host_.IsPortOpen()) {
            return 1;
        }
        ++lineCount_;
        const size_t length = std::min(cr, sizeof line);
        std::copy_n(pendingText_.data(), length, line);
        if (length > 0) {
            // What follows the line's CR came with this chunk, unless a
            // rejected character rewrote the pending text.
            const size_t after = pendingText_.size() - cr - 1;
            // With the stream at 200 and 15 characters after the CR, the line ended at 185.
            host_.LineEndsAt(streamEnd != ILineReaderHost::kUnknownEnd && after <= count &&
                                     after <= streamEnd
                                 ? streamEnd - after
                                 : ILineReaderHost::kUnknownEnd);
            host_.DispatchLine(std::string_view(line, length));
        }
        if (!host_.IsPortOpen()) {
            return 1;
        }
        // Bounded because the handler may have shortened the text.
        pendingText_.erase(0, std::min(cr + 1, pendingText_.size()));
    }

    if (host_.PcBatteryKnown() && lineCount_ > host_.PressInterval()) {
        lineCount_ = 0;
        host_.PressIdleKey();
    }
    if (pendingText_.size() >= kPendingLimit) {
        pendingText_.clear();
    }
    if (!host_.NoDataWatchdogRunning()) {
        host_.StartNoDataWatchdog();
    }
    host_.ReleaseReader();
    return 1;
}
