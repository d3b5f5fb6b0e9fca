// An application that ends itself with exit() from a packet or a
// notification callback of a device on TCP or a serial port ends promptly:
// the library's unload never waits for the thread the callback runs on.
//
// The process is this program run again (Testing::RunTestChild) with only
// CallbackExitChild.Run selected and the case named in its environment; run
// by itself, that test does nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

#include "support/testenvironment.h"
#include "support/pseudoterminal.h"
#include "support/testchild.h"
#include "support/wiredstepper.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace callbackexit {

using namespace std::chrono_literals;
using Wire = Testing::WiredStepper::Wire;

constexpr char ChildMark[] = "ZORV_CALLBACK_EXIT_CHILD";
constexpr char CaseVariable[] = "ZORV_CALLBACK_EXIT_CASE";
// What the callback's exit() gives: the child's test never ends with it.
constexpr int ExitedFromTheCallback = 42;
// A child still running then hangs; it is killed and the case fails.
constexpr auto ChildPatience = 60s;

enum class Callback { Packet, Notification };

struct ExitCase {
    const char* name;
    Wire wire;
    Callback callback;
};

constexpr ExitCase Cases[] = {
    {"PacketTcp", Wire::Tcp, Callback::Packet},
    {"PacketSerial", Wire::PseudoTerminal, Callback::Packet},
    {"NotificationTcp", Wire::Tcp, Callback::Notification},
    {"NotificationSerial", Wire::PseudoTerminal, Callback::Notification},
};

void PrintTo(const ExitCase& each, std::ostream* out) { *out << each.name; }

class CallbackExitTest : public testing::TestWithParam<ExitCase> {};

TEST_P(CallbackExitTest, TheProcessEndsPromptly) {
    if (GetParam().wire == Wire::PseudoTerminal) {
        const Testing::PseudoTerminal probe;
        if (!probe.IsAvailable()) {
            GTEST_SKIP() << probe.GetErrorText();
        }
    }
    // A process ended on another thread leaves the main thread's objects
    // behind: no leak check for it. Nor for threads: the stream whose
    // callback ends the process is let go only once that callback returns,
    // which it never does, so its ended reader is never joined.
    const auto withOption = [](const char* variable, const char* option) {
        const char* const inherited = std::getenv(variable);
        return std::string(variable) + "=" + (inherited != nullptr ? std::string(inherited) + ":" : "") + option;
    };
    const std::string sanitizerOptions = withOption("ASAN_OPTIONS", "detect_leaks=0");
    const std::string threadSanitizerOptions = withOption("TSAN_OPTIONS", "report_thread_leaks=0");
    // The child's own temporary HOME, which its exit leaves, goes in here.
    const Testing::TemporaryHome folder;
    EXPECT_EQ(Testing::RunTestChild("CallbackExitChild.Run", ChildMark, ChildPatience,
                                    {sanitizerOptions, threadSanitizerOptions, "TMPDIR=" + folder.Path().string(),
                                     std::string(CaseVariable) + "=" + GetParam().name}),
              ExitedFromTheCallback)
        << "1: the callback never came (the child's test failed), -1: the child hung and was killed, above 128: "
           "a signal ended it";
}

INSTANTIATE_TEST_SUITE_P(Callbacks, CallbackExitTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<ExitCase>& each) { return std::string(each.param.name); });

// Set by the callback just before its exit(): the child's main thread then
// touches the library no more.
std::atomic<bool> g_exiting{false};
std::atomic<bool> g_armed{false};

void ExitNow() {
    if (g_armed.exchange(false)) {
        g_exiting = true;
        std::exit(ExitedFromTheCallback);
    }
}

void ExitOnPacket(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) { ExitNow(); }

void ExitOnNotification(const ZORV_Notification* /*notification*/, unsigned /*userData*/) { ExitNow(); }

// The child of TheProcessEndsPromptly.
TEST(CallbackExitChild, Run) {
    const char* const name = std::getenv(CaseVariable);
    if (std::getenv(ChildMark) == nullptr || name == nullptr) {
        GTEST_SKIP() << "the child of the callback exit test; does nothing by itself";
    }
    const ExitCase* found = nullptr;
    for (const ExitCase& each : Cases) {
        if (std::string(each.name) == name) {
            found = &each;
        }
    }
    ASSERT_NE(found, nullptr) << name;
    // Started as an application starts it: nothing of the test's is
    // registered with the library, whose workers run on through the exit.
    ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "None", "deviceDiscovery.interval": 0})"),
              ZORV_ResultCode_Success);
    Testing::WiredStepper stepper(found->wire, 40000641);
    ASSERT_TRUE(stepper.IsAvailable());
    const std::uint32_t handle = stepper.Open();
    ASSERT_NE(handle, 0u);
    if (found->callback == Callback::Packet) {
        ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &ExitOnPacket, 0), ZORV_ResultCode_Success);
    } else {
        ASSERT_EQ(ZORV_RegisterNotificationHandler(handle, &ExitOnNotification, 0), ZORV_ResultCode_Success);
    }
    g_armed = true;
    // A status now and then until the callback has begun its exit; then
    // this thread waits for the process to end.
    for (int push = 0; push < 600; ++push) {
        if (g_exiting) {
            for (;;) {
                std::this_thread::sleep_for(1s);
            }
        }
        stepper.PushStatus(1000 + push);
        std::this_thread::sleep_for(100ms);
    }
    ADD_FAILURE() << "no callback came";
    EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
}

}  // namespace callbackexit
}  // namespace
}  // namespace Corvelin::MotionControl
