// A discovery list naming a TCP controller and a serial port, through the C
// interface: fake DC servos on loopback TCP and behind a pseudo-terminal,
// each open while background passes go over both. Each entry is read by its
// own form, so the passes log no Error, in either order; a malformed entry
// still logs its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/scriptedcontroller.h"
#include "support/scripteddcservo.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::CallbackRecorder;
using ::testing::IsEmpty;

constexpr auto PassPatience = 60s;
constexpr char PassEnded[] = "PerformDiscovery [END]";
constexpr char Malformed[] = "127.0.0.1:notaport";

struct MixedList {
    const char* name;
    bool serialFirst;
    bool malformedLast;
};

void PrintTo(const MixedList& row, std::ostream* out) { *out << row.name; }

class MixedConnectionsTest : public ::testing::TestWithParam<MixedList> {};

TEST_P(MixedConnectionsTest, PassesLogNoErrorForWellFormedEntries) {
    const MixedList& row = GetParam();
    Testing::PseudoTerminalLink serialLink;
    if (!serialLink.IsAvailable()) {
        GTEST_SKIP() << serialLink.GetErrorText();
    }
    Testing::LoopbackLink tcpLink;
    Testing::ScriptedController overTcp(tcpLink, 0x50);
    Testing::ScriptedController overSerial(serialLink, 0x50);
    Testing::DcServoScript servo;
    servo.serialNumber = 27000001;
    Testing::ScriptDcServo(overTcp, servo);
    servo.serialNumber = 27000002;
    Testing::ScriptDcServo(overSerial, servo);
    std::string connections = row.serialFirst ? serialLink.GetPortPath() + "," + tcpLink.Endpoint()
                                              : tcpLink.Endpoint() + "," + serialLink.GetPortPath();
    if (row.malformedLast) {
        connections += std::string(",") + Malformed;
    }

    Testing::StartedLibrary library(connections, 10, R"("deviceDiscovery.interval": 100)");
    ASSERT_TRUE(library.IsStarted());
    CallbackRecorder errors;
    ASSERT_EQ(ZORV_RegisterLoggingHandler(&CallbackRecorder::OnLogLine2, ZORV_LogLevel_Error,
                                          ZORV_LogCategoryFilter_All, errors.UserData()),
              ZORV_ResultCode_Success);
    // Opened in both orders: the stream opened first is asked about the
    // other's transport whichever way the streams are looked through.
    for (const bool tcpFirst : {true, false}) {
        SCOPED_TRACE(tcpFirst ? "TCP opened first" : "serial opened first");
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        ASSERT_EQ(ZORV_Open(tcpFirst ? "27000001" : "27000002", "", ZORV_OperatingMode_Default, &first),
                  ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_Open(tcpFirst ? "27000002" : "27000001", "", ZORV_OperatingMode_Default, &second),
                  ZORV_ResultCode_Success);
        // Three whole passes (the fourth end seen) over both open devices.
        std::size_t ended = 0;
        for (const auto& event : library.events.Events()) {
            ended += event.find(PassEnded) != std::string::npos;
        }
        ASSERT_TRUE(library.events.WaitForEventsContaining(PassEnded, ended + 4, PassPatience));
        EXPECT_EQ(ZORV_Close(second), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_Close(first), ZORV_ResultCode_Success);
    }
    EXPECT_EQ(ZORV_UnregisterLoggingHandler(&CallbackRecorder::OnLogLine2), ZORV_ResultCode_Success);

    if (!row.malformedLast) {
        EXPECT_THAT(errors.Events(), IsEmpty());
        return;
    }
    const std::string own = "Port is incorrectly formatted. Expected an integer, but found \"notaport\".";
    for (const auto& line : errors.Events()) {
        EXPECT_EQ(line, own);
    }
    EXPECT_FALSE(errors.Events().empty());
}

INSTANTIATE_TEST_SUITE_P(Discovery, MixedConnectionsTest,
                         ::testing::Values(MixedList{"TcpThenSerial", false, false},
                                           MixedList{"SerialThenTcp", true, false},
                                           MixedList{"TcpThenSerialThenMalformed", false, true}),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace Corvelin::MotionControl
