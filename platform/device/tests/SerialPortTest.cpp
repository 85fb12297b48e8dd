/*
 * Drives a SerialPort over a pseudo-terminal, writing at the master end and checking the queued
 * count before opening, while bytes wait, after a partial read and after closing.
 */
#include "platform/device/SerialPort.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(SerialPortTest, CountsTheBytesQueuedForReading) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    char name[128] = {};
    ASSERT_EQ(::ptsname_r(master, name, sizeof name), 0);

    platform::SerialPort port;
    // A port that is not open reports -1, which keeps it distinct from an open port with nothing
    // waiting, 0.
    EXPECT_EQ(port.QueuedInput(), -1);
    ASSERT_EQ(port.Open(name, {}), platform::SerialPort::kOpened);
    EXPECT_EQ(port.QueuedInput(), 0);
    ASSERT_EQ(::write(master, "abcde", 5), 5);
    ASSERT_EQ(port.WaitReadable(2000), platform::SerialPort::Wait::Ready);
    // A pseudo-terminal hands bytes over as they come; wait for all five.
    for (int i = 0; i < 200 && port.QueuedInput() < 5; ++i) {
        ::usleep(1000);
    }
    EXPECT_EQ(port.QueuedInput(), 5);
    char two[2];
    // Taking two of the five bytes must lower the count to three.
    ASSERT_EQ(port.Read(two, 2), 2);
    EXPECT_EQ(port.QueuedInput(), 3);
    port.Close();
    EXPECT_EQ(port.QueuedInput(), -1);
    ::close(master);
}

}  // namespace
