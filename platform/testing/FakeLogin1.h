#pragma once

#include <systemd/sd-bus.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// A small stand-in for the session's power manager on a test's bus: it owns
// org.freedesktop.login1, answers Inhibit with one end of a pipe (keeping
// the other, so a test sees when the lock is closed), reports an idle
// time-out and sends PrepareForSleep when told. It serves on a thread of its
// own. A silent one owns the name all the same but answers nothing, as a
// power manager that hangs: every call to it waits until the caller gives up.
// A late one answers every call lateMs after it came (a late refusing one
// refuses the lock then); a partly hung one answers the lock at once and
// never a read of its properties, or (InhibitHangs) reads at once and never
// the lock. A refusing one refuses the lock at once, as polkit may for a
// remote session, and answers reads.
class FakeLogin1 {
public:
    enum class Mode { Answering, Silent, Late, ReadsHang, Refusing, InhibitHangs, LateRefusing };
    struct Inhibit {
        std::string what, who, why, mode;
        int readEnd = -1;  // the pipe's other end, kept by the fake
    };
    static constexpr uint64_t kIdleActionUSec = 1'800'000'000;  // 30 min

    explicit FakeLogin1(const std::string& busAddress, Mode mode = Mode::Answering,
                        int lateMs = 1000);
    ~FakeLogin1();
    FakeLogin1(const FakeLogin1&) = delete;
    FakeLogin1& operator=(const FakeLogin1&) = delete;

    // False (with Error()) when it could not take its name on the bus.
    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }

    // The locks it handed out.
    std::vector<Inhibit> Inhibits() const;
    // Every Inhibit call it took, answered, refused or left unanswered.
    int InhibitCalls() const;
    // Calls it took and left unanswered (so far, for a late one).
    int Unanswered() const;
    // Whether the lock handed out by the n-th Inhibit was closed by every
    // holder: its pipe end reads end of file. Waits up to timeoutMs for it.
    bool LockClosed(size_t n, int timeoutMs) const;
    // Sends PrepareForSleep(sleeping); returns once it is on the bus.
    bool EmitPrepareForSleep(bool sleeping);

private:
    struct Held {
        sd_bus_message* call;
        std::chrono::steady_clock::time_point due;
    };
    static int OnInhibit(sd_bus_message* m, void* self, sd_bus_error* error);
    int AnswerInhibit(sd_bus_message* m);
    static int Swallow(sd_bus_message* m, void* self, sd_bus_error* error);
    // Answers the held calls that are due; returns how long until the next
    // one is (ms), -1 when none is held.
    int AnswerDue();
    static int GetIdleAction(sd_bus* bus, const char* path, const char* interface,
                             const char* property, sd_bus_message* reply, void* self,
                             sd_bus_error* error);
    void Serve();

    sd_bus* bus_ = nullptr;
    const Mode mode_;
    const int lateMs_;
    std::deque<Held> held_;  // the serving thread's alone
    int wakeFd_ = -1;
    bool ready_ = false;
    std::string error_;
    mutable std::mutex mutex_;
    std::condition_variable done_;
    std::vector<Inhibit> inhibits_;
    int unanswered_ = 0;
    int inhibitCalls_ = 0;
    std::deque<int> signals_;  // 0/1 to send
    uint64_t sent_ = 0;
    uint64_t asked_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace platform
