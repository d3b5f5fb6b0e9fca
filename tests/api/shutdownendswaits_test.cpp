// Through the C interface, with two scripted steppers on loopback TCP, the
// second of which stops answering: the shutdown, and exit()'s, first ends
// every call's wait for a device, a callback's included, and only then
// waits for the callbacks under way. A callback of the first device (a
// status poll's, or a pushed status's) waiting for the second without limit
// gets 16 (TransportClosed) and the process ends, though the first device's
// close, which comes first, waits for that callback; one waiting with a
// limit gets 16 too, not 4 at its limit. A callback that blocks on a lock
// the application holds is still waited for.
//
// The waits without limit run in a child process (this program run again
// through Testing::RunTestChild, with only ShutdownEndsWaitsChild.Run
// selected and the case named in its environment), killed when it hangs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "support/callbackrecorder.h"
#include "support/signal.h"
#include "support/startedlibrary.h"
#include "support/testchild.h"
#include "support/testenvironment.h"
#include "support/wiredstepper.h"
#include "threading/workerthread.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace shutdownendswaits {

using namespace std::chrono_literals;
using Wire = Testing::WiredStepper::Wire;

constexpr char ChildMark[] = "ZORV_SHUTDOWN_ENDS_WAITS_CHILD";
constexpr char CaseVariable[] = "ZORV_SHUTDOWN_ENDS_WAITS_CASE";
constexpr char ResultVariable[] = "ZORV_SHUTDOWN_ENDS_WAITS_RESULT";
// What the child's main thread gives once its shutdown or exit() is done.
constexpr int Ended = 43;
// Only ends a hung test or child with a failure.
constexpr auto Patience = 60s;
constexpr std::int64_t LimitedWaitMs = 5000;

// The callback that waits: a status poll's packets-transceived callback of
// a device opened with automatic status polling, or the packet callback of
// a status the controller pushes.
enum class Callback { Polling, Packet };

// The first device (the callback's) and the second, opened in that order,
// so that the shutdown closes the callback's device first; the second stops
// answering once open.
class Steppers {
public:
    explicit Steppers(Callback callback)
        : first_(Wire::Tcp, 40000681), second_(Wire::Tcp, 40000682), callback_(callback) {
        const ZORV_OperatingMode mode =
            callback == Callback::Polling ? ZORV_OperatingMode{ZORV_OperatingMode_AutomaticStatusPolling}
                                          : ZORV_OperatingMode{ZORV_OperatingMode_Default};
        firstHandle = first_.Open(mode);
        secondHandle = second_.Open();
        second_.Controller().Unregister();
    }

    // Registers `onPoll` or `onPacket` on the first device and, for a packet
    // callback, has its controller push a status.
    ::testing::AssertionResult RaiseCallback(ZORV_PacketsTransceivedCallback onPoll, ZORV_PacketCallback onPacket) {
        const ZORV_ResultCode registered = callback_ == Callback::Polling
                                               ? ZORV_RegisterPacketsTransceivedHandler(firstHandle, onPoll, 0)
                                               : ZORV_RegisterPacketHandler(firstHandle, onPacket, 0);
        if (registered != ZORV_ResultCode_Success) {
            return ::testing::AssertionFailure() << "registration gave " << registered;
        }
        if (callback_ == Callback::Packet && !first_.PushStatus(1)) {
            return ::testing::AssertionFailure() << "no status pushed";
        }
        return ::testing::AssertionSuccess();
    }

    // The call line of the callback's call: once logged, the call is
    // under way, past the door a shutdown begun meanwhile shuts (which
    // would give 8, StartRequired, for a call not begun).
    std::string SecondCallLine() const { return "[" + second_.Device() + "] ZORV_GetHardwareInfo("; }

    std::uint32_t firstHandle = 0;
    std::uint32_t secondHandle = 0;

private:
    Testing::WiredStepper first_;
    Testing::WiredStepper second_;
    const Callback callback_;
};

// What the callback does, once: reads the second device's hardware
// information with `wait`, then, with `block`, takes that lock.
struct Step {
    std::atomic<bool> armed{false};
    std::uint32_t device = 0;
    std::int64_t wait = 0;
    std::mutex* block = nullptr;
    // Where the child's callback writes its call's result; null in this
    // process.
    const char* resultFile = nullptr;
    Testing::Signal inside;
    std::atomic<std::uint32_t> result{~0u};
    Testing::Signal answered;
    std::atomic<bool> returned{false};
};
std::atomic<Step*> g_step{nullptr};

void WaitForTheOtherDevice() {
    Step* const step = g_step.load();
    if (step == nullptr || !step->armed.exchange(false)) {
        return;
    }
    step->inside.Set();
    ZORV_HardwareInfo info{};
    step->result = ZORV_GetHardwareInfo(step->device, &info, step->wait);
    step->answered.Set();
    if (step->resultFile != nullptr) {
        std::ofstream(step->resultFile) << step->result.load();
    }
    if (step->block != nullptr) {
        const std::lock_guard lock(*step->block);
    }
    step->returned = true;
}

std::size_t Containing(const Testing::CallbackRecorder& lines, const std::string& text) {
    const std::vector<std::string> all = lines.Events();
    return static_cast<std::size_t>(std::count_if(
        all.begin(), all.end(), [&text](const std::string& each) { return each.find(text) != std::string::npos; }));
}

void OnPoll(const unsigned char* /*packet*/, unsigned /*length*/, ZORV_PacketDirection direction,
            unsigned /*userData*/) {
    if (direction == ZORV_PacketDirection_Sent) {
        WaitForTheOtherDevice();
    }
}

void OnPacket(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) {
    WaitForTheOtherDevice();
}

// ---- Waits without limit, in a child process --------------------------------

enum class Ending { Shutdown, Exit };

struct ChildCase {
    const char* name;
    Callback callback;
    Ending ending;
};

constexpr ChildCase ChildCases[] = {
    {"PollingShutdown", Callback::Polling, Ending::Shutdown},
    {"PollingExit", Callback::Polling, Ending::Exit},
    {"PacketShutdown", Callback::Packet, Ending::Shutdown},
    {"PacketExit", Callback::Packet, Ending::Exit},
};

void PrintTo(const ChildCase& each, std::ostream* out) { *out << each.name; }

class WaitWithoutLimitTest : public testing::TestWithParam<ChildCase> {};

TEST_P(WaitWithoutLimitTest, GivesTransportClosedAndTheProcessEnds) {
    const Testing::TemporaryHome folder;
    const std::filesystem::path result = folder.Path() / "result";
    // A process ended by exit() leaves the main thread's objects behind:
    // no leak check for it.
    const auto withOption = [](const char* variable, const char* option) {
        const char* const inherited = std::getenv(variable);
        return std::string(variable) + "=" + (inherited != nullptr ? std::string(inherited) + ":" : "") + option;
    };
    const int status = Testing::RunTestChild(
        "ShutdownEndsWaitsChild.Run", ChildMark, Patience,
        {withOption("ASAN_OPTIONS", "detect_leaks=0"), withOption("TSAN_OPTIONS", "report_thread_leaks=0"),
         std::string(CaseVariable) + "=" + GetParam().name, std::string(ResultVariable) + "=" + result.string()});
    EXPECT_EQ(status, Ended) << "1: the child's test failed, -1: the child hung and was killed";
    std::ifstream file(result);
    std::uint32_t given = ~0u;
    file >> given;
    EXPECT_EQ(given, static_cast<std::uint32_t>(ZORV_ResultCode_TransportClosed)) << "the callback's call";
}

INSTANTIATE_TEST_SUITE_P(Callbacks, WaitWithoutLimitTest, testing::ValuesIn(ChildCases),
                         [](const testing::TestParamInfo<ChildCase>& each) { return std::string(each.param.name); });

void RunChild(const ChildCase& each) {
    ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "None", "deviceDiscovery.interval": 0})"),
              ZORV_ResultCode_Success);
    // Left to the process's end, as the exit() leaves them.
    auto* const lines = new Testing::CallbackRecorder();
    ASSERT_EQ(ZORV_RegisterLoggingHandler(&Testing::CallbackRecorder::OnLogLine, ZORV_LogLevel_Information,
                                          ZORV_LogCategoryFilter_All, lines->UserData()),
              ZORV_ResultCode_Success);
    auto* const steppers = new Steppers(each.callback);
    auto* const step = new Step();
    ASSERT_NE(steppers->firstHandle, 0u);
    ASSERT_NE(steppers->secondHandle, 0u);
    step->device = steppers->secondHandle;
    step->wait = ZORV_InfiniteWait;
    step->resultFile = std::getenv(ResultVariable);
    ASSERT_NE(step->resultFile, nullptr);
    step->armed = true;
    g_step = step;
    const std::string call = steppers->SecondCallLine();
    const std::size_t calls = Containing(*lines, call);
    ASSERT_TRUE(steppers->RaiseCallback(&OnPoll, &OnPacket));
    ASSERT_TRUE(step->inside.WaitFor(Patience)) << "no callback came";
    ASSERT_TRUE(lines->WaitForEventsContaining(call, calls + 1, Patience)) << "the callback made no call";
    // The recorder's registry ends with the process's statics, before the
    // exit's shutdown is over.
    ASSERT_EQ(ZORV_UnregisterLoggingHandler(&Testing::CallbackRecorder::OnLogLine), ZORV_ResultCode_Success);
    if (each.ending == Ending::Shutdown) {
        ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
        ASSERT_TRUE(step->returned.load()) << "the shutdown returned while its callback was under way";
    }
    std::exit(Ended);
}

TEST(ShutdownEndsWaitsChild, Run) {
    const char* const name = std::getenv(CaseVariable);
    if (std::getenv(ChildMark) == nullptr || name == nullptr) {
        GTEST_SKIP() << "the child of WaitWithoutLimitTest; does nothing by itself";
    }
    for (const ChildCase& each : ChildCases) {
        if (std::string(each.name) == name) {
            RunChild(each);
            return;
        }
    }
    FAIL() << "no case " << name;
}

// ---- A wait with a limit, and a callback blocked on the application's lock --

void PrintTo(Callback callback, std::ostream* out) { *out << (callback == Callback::Polling ? "Polling" : "Packet"); }

class WaitWithALimitTest : public testing::TestWithParam<Callback> {};

TEST_P(WaitWithALimitTest, GivesTransportClosedAtOnceAndTheShutdownStillWaitsForTheCallbacksLock) {
    // Declared first: outlive the library's callbacks.
    std::mutex applicationLock;
    Step step;
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    Steppers steppers(GetParam());
    ASSERT_NE(steppers.firstHandle, 0u);
    ASSERT_NE(steppers.secondHandle, 0u);
    std::unique_lock held(applicationLock);
    step.device = steppers.secondHandle;
    step.wait = LimitedWaitMs;
    step.block = &applicationLock;
    step.armed = true;
    g_step = &step;
    const std::string call = steppers.SecondCallLine();
    const std::size_t calls = Containing(library.events, call);
    ASSERT_TRUE(steppers.RaiseCallback(&OnPoll, &OnPacket));
    ASSERT_TRUE(step.inside.WaitFor(Patience)) << "no callback came";
    ASSERT_TRUE(library.events.WaitForEventsContaining(call, calls + 1, Patience)) << "the callback made no call";
    auto shutdown = std::async(std::launch::async, [&step] {
        const ZORV_ResultCode result = ZORV_Shutdown();
        return std::make_pair(result, step.returned.load());
    });
    EXPECT_TRUE(step.answered.WaitFor(Patience));
    EXPECT_EQ(step.result.load(), static_cast<std::uint32_t>(ZORV_ResultCode_TransportClosed));
    // Held past the limit a worker's stop waits for: a shutdown that gave
    // up on the callback, or never waited, has returned by then.
    const bool returnedWhileHeld =
        shutdown.wait_for(Threading::WorkerThread::StopLimit + 1s) == std::future_status::ready;
    held.unlock();
    EXPECT_FALSE(returnedWhileHeld) << "the shutdown returned while its callback waited for the application";
    ASSERT_EQ(shutdown.wait_for(Patience), std::future_status::ready);
    const auto [result, returned] = shutdown.get();
    EXPECT_EQ(result, ZORV_ResultCode_Success);
    EXPECT_TRUE(returned) << "the shutdown returned while its callback was under way";
    g_step = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Callbacks, WaitWithALimitTest, testing::Values(Callback::Polling, Callback::Packet),
                         [](const testing::TestParamInfo<Callback>& each) {
                             return each.param == Callback::Polling ? "Polling" : "Packet";
                         });

}  // namespace shutdownendswaits
}  // namespace
}  // namespace Corvelin::MotionControl
