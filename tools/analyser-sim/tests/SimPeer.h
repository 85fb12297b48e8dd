#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

// How long a test waits at most for the analyser's thread: only a failing
// test waits that long, so the bound is generous for a loaded machine.
inline constexpr int kPeerBoundMs = 30000;

// The program's end of the line, kept minimal: raw reads and writes.
class Peer {
public:
    explicit Peer(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY)) {}
    ~Peer() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool ok() const { return fd_ >= 0; }
    void Write(const std::string& text) {
        ASSERT_EQ(::write(fd_, text.data(), text.size()), (ssize_t)text.size());
    }
    // Reads until `count` whole lines have arrived or 3 s have passed; lines
    // that arrive together come together, so there may be more.
    std::vector<std::string> ReadLines(size_t count) {
        std::vector<std::string> lines(queued_.begin(), queued_.end());
        queued_.clear();
        for (int i = 0; i < 300 && lines.size() < count; ++i) {
            Poll(10);
            size_t cr;
            while ((cr = pending_.find('\r')) != std::string::npos) {
                lines.push_back(pending_.substr(0, cr));
                pending_.erase(0, cr + 1);
            }
        }
        return lines;
    }
    // The next whole line, trailing spaces removed; empty when none came
    // within kPeerBoundMs.
    std::string NextLine() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerBoundMs);
        while (queued_.empty() && std::chrono::steady_clock::now() < end) {
            Poll(10);
            size_t cr;
            while ((cr = pending_.find('\r')) != std::string::npos) {
                queued_.push_back(pending_.substr(0, cr));
                pending_.erase(0, cr + 1);
            }
        }
        if (queued_.empty()) {
            return {};
        }
        std::string line = queued_.front();
        queued_.pop_front();
        return line.substr(0, line.find_last_not_of(' ') + 1);
    }

    // The next count bytes as they come, lines or not; fewer when they did
    // not come within kPeerBoundMs.
    std::string ReadBytes(size_t count) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerBoundMs);
        while (pending_.size() < count && !hungUp_ && std::chrono::steady_clock::now() < end) {
            Poll(10);
        }
        std::string bytes = pending_.substr(0, count);
        pending_.erase(0, bytes.size());
        return bytes;
    }
    // Reads on until the line hangs up; false when it did not within
    // kPeerBoundMs.
    bool HangsUp() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerBoundMs);
        while (!hungUp_ && std::chrono::steady_clock::now() < end) {
            Poll(10);
            pending_.clear();
        }
        return hungUp_;
    }
    // Forgets everything that has arrived by now.
    void Drop() {
        pollfd p{fd_, POLLIN, 0};
        char buf[256];
        while (::poll(&p, 1, 0) > 0 && ::read(fd_, buf, sizeof buf) > 0) {
        }
        pending_.clear();
        queued_.clear();
    }

private:
    void Poll(int ms) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, ms) > 0) {
            char buf[256];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0) {
                pending_.append(buf, static_cast<size_t>(n));
            } else {
                hungUp_ = true;
            }
        }
    }

    int fd_;
    bool hungUp_ = false;
    std::string pending_;
    std::deque<std::string> queued_;
};
