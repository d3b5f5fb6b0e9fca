#include "support/pseudoterminal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>

namespace Corvelin::MotionControl::Testing {
namespace {

using namespace std::chrono_literals;

// Opens the slave as a host would, setting nothing, and reads until `count`
// bytes have come (or a minute has passed, as a hang guard).
Bytes ReadAsHost(const std::string& slave, std::size_t count) {
    const int handle = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (handle == -1) {
        ADD_FAILURE() << "could not open " << slave;
        return {};
    }
    Bytes received;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (received.size() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{handle, POLLIN, 0};
        if (::poll(&waiting, 1, 100) <= 0) {
            continue;
        }
        std::array<std::byte, 256> buffer{};
        const ssize_t n = ::read(handle, buffer.data(), buffer.size());
        if (n > 0) {
            received.insert(received.end(), buffer.begin(), buffer.begin() + n);
        }
    }
    ::close(handle);
    return received;
}

// A controller's bytes written before the host has opened the port, let
// alone set it up: each a typed-text line would take as a control (erase,
// kill the line, interrupt, stop and start, end of file, a carriage return
// turned into a new line), and no new line to end a typed line.
const Bytes EarlyBytes = Hex("41 7F 42 15 0D 13 03 1C 1A 04 11 17 16 12 00 FF 43");

// Both the first terminal and one put in its place (a replug), whose line is
// new again: the bytes reach the host as written.
TEST(PseudoTerminalTest, ARawLineCarriesWhatComesBeforeTheHostSetsItUp) {
    PseudoTerminal terminal(PseudoTerminal::Line::Raw);
    if (!terminal.IsAvailable()) {
        GTEST_SKIP() << terminal.GetErrorText();
    }
    for (const bool replaced : {false, true}) {
        if (replaced) {
            ASSERT_TRUE(terminal.Replace()) << terminal.GetErrorText();
        }
        ASSERT_TRUE(terminal.Write(EarlyBytes));
        EXPECT_EQ(ReadAsHost(terminal.GetSlavePath(), EarlyBytes.size()), EarlyBytes)
            << (replaced ? "replaced terminal" : "first terminal");
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Testing
