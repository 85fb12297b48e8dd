#include "tools/analyser-sim/CAnalyserSim.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The program's end of the line, kept minimal: raw reads and writes.
class Peer {
public:
    explicit Peer(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY)) {}
    ~Peer() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    bool ok() const { return fd_ >= 0; }
    void Write(const std::string& text) {
        ASSERT_EQ(::write(fd_, text.data(), text.size()), (ssize_t)text.size());
    }
    // Reads until `count` whole lines have arrived or 3 s have passed.
    std::vector<std::string> ReadLines(size_t count) {
        std::vector<std::string> lines;
        for (int i = 0; i < 300 && lines.size() < count; ++i) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                char buf[256];
                const ssize_t n = ::read(fd_, buf, sizeof buf);
                if (n > 0) {
                    pending_.append(buf, static_cast<size_t>(n));
                }
            }
            size_t cr;
            while ((cr = pending_.find('\r')) != std::string::npos) {
                lines.push_back(pending_.substr(0, cr));
                pending_.erase(0, cr + 1);
            }
        }
        return lines;
    }

private:
    int fd_;
    std::string pending_;
};

std::string Trimmed(const std::string& line) {
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

AnalyserConfig Quiet() {
    AnalyserConfig config;
    config.sendMeasurements = false;
    return config;
}

TEST(CAnalyserSimTest, AnswersBlockAndParameterRequests) {
    CAnalyserSim analyser(Quiet());
    ASSERT_TRUE(analyser.Start());
    Peer peer(analyser.DevicePath());
    ASSERT_TRUE(peer.ok());

    struct Step {
        const char* send;
        std::vector<std::string> answer;
    };
    const Step steps[] = {
        {"B", {" B"}},
        {"8", {" B8,123456,544,1006,1.81,212,2,0"}},
        {"S", {" S"}},
        {"8,1\r", {}},
        {"B", {" B"}},
        {"8", {" B8,123456,544,1006,1.81,212,2,1"}},
        {"M", {}},
        {"B", {" B"}},
        {"8", {" B8,123456,0,1023,1.81,212,2,1"}},
        {"S", {" S"}},
        {"2,4,1,0.70,1.00,0,1,0.50\r", {}},
        {"B", {" B"}},
        {"2", {" B2,4,1,1,0.70,1.00,0,1,0.50"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.send);
        peer.Write(s.send);
        const auto lines = peer.ReadLines(s.answer.size());
        ASSERT_EQ(lines.size(), s.answer.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].size(), 79u);
            EXPECT_EQ(Trimmed(lines[i]), s.answer[i]);
        }
    }
    ASSERT_TRUE(analyser.WaitForCommandCount(13, 1000));
    EXPECT_EQ(analyser.Commands()[3], "8,1\r");
}

TEST(CAnalyserSimTest, DumpsItsRecordsOnePerRequest) {
    CAnalyserSim analyser(Quiet());
    ASSERT_TRUE(analyser.Start());
    Peer peer(analyser.DevicePath());
    const char* expected[] = {" P,2", nullptr, nullptr, " P*"};
    for (const char* want : expected) {
        peer.Write("P");
        const auto lines = peer.ReadLines(1);
        ASSERT_EQ(lines.size(), 1u);
        if (want != nullptr) {
            EXPECT_EQ(Trimmed(lines[0]), want);
        } else {
            EXPECT_EQ(Trimmed(lines[0]).size(), 2u + 64u);
        }
    }
}

TEST(CAnalyserSimTest, SendsMeasurementsAtItsRateAndTuningOnRequest) {
    AnalyserConfig config;
    config.lineIntervalMs = 20;
    config.tuningSteps = 2;
    CAnalyserSim analyser(config);
    ASSERT_TRUE(analyser.Start());
    Peer peer(analyser.DevicePath());
    // Lines that arrive together are read together: at least two.
    auto lines = peer.ReadLines(2);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 2), " M");
    analyser.SetSendMeasurements(false);
    peer.Write("A");
    peer.Write("4");
    std::vector<std::string> tuning;
    for (int i = 0; i < 10 && tuning.size() < 2; ++i) {
        for (const auto& l : peer.ReadLines(1)) {
            if (l.substr(0, 2) == " T") {
                tuning.push_back(Trimmed(l));
            }
        }
    }
    ASSERT_EQ(tuning.size(), 2u);
    EXPECT_EQ(tuning[1], " T,1,100.0,1200,1,125,126,250,0");
}

}  // namespace
