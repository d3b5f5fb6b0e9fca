// Through the C interface, with a scripted stepper on loopback TCP: the
// stream's silence notification (77) runs where the stream's other
// callbacks run, on its callback thread and in the order raised: behind a
// packet callback that holds the thread, and ahead of the 78 that ends the
// silence and the packet that ended it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/signal.h"
#include "support/startedlibrary.h"
#include "support/wiredstepper.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace silencenotification {

using namespace std::chrono_literals;

constexpr auto Eventually = 60s;
// The held status, and the one that ends the silence. Its position bytes
// (little-endian) pick its line out of the traffic log.
constexpr std::int32_t Held = 0x13572468;
constexpr const char* HeldBytes = "68 24 57 13";
constexpr const char* SilenceWarning = "RX inactivity window";
constexpr const char* Reestablished = "Communications re-established.";

// What the callbacks ran, in order, and on which thread, from the held
// status on.
struct Runs {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> runs;
    bool armed = false;
    Testing::Signal holding;
    Testing::Signal released;
    Testing::Signal last;

    void Note(const std::string& what, bool arm = false) {
        std::lock_guard lock(mutex);
        armed = armed || arm;
        if (armed) {
            runs.emplace_back(what, std::this_thread::get_id());
        }
    }
    std::vector<std::string> Names() {
        std::lock_guard lock(mutex);
        std::vector<std::string> names;
        for (const auto& run : runs) {
            names.push_back(run.first);
        }
        return names;
    }
};
std::atomic<Runs*> g_runs{nullptr};

void OnPacket(const unsigned char* packet, unsigned length, unsigned /*userData*/) {
    Runs* runs = g_runs.load();
    const std::int64_t number = Testing::StatusNumber(packet, length);
    if (runs == nullptr) {
        return;
    }
    if (number == Held) {
        runs->Note("status", true);
        runs->holding.Set();
        runs->released.WaitFor(2 * Eventually);
        runs->Note("status returned");
    } else if (number == Held + 1) {
        runs->Note("next status");
        runs->last.Set();
    }
}

void OnNotification(const ZORV_Notification* notification, unsigned /*userData*/) {
    Runs* runs = g_runs.load();
    if (runs != nullptr && (notification->id == ZORV_NotificationId_ReceiveInactivity ||
                            notification->id == ZORV_NotificationId_CommunicationsReestablished)) {
        runs->Note(std::to_string(notification->id));
    }
}

// Lets the held callback go however the test ends, before the library
// shuts down.
struct ReleaseAtEnd {
    Runs& runs;
    ~ReleaseAtEnd() {
        g_runs = nullptr;
        runs.released.Set();
    }
};

// True once the log shows `text` after the line of the held status: log
// lines come in the order logged, so a silence of before it (the connection
// quiet after opening, on a slow machine) is not taken for the one after.
bool LoggedAfterHeldStatus(const Testing::CallbackRecorder& events, const char* text) {
    const std::vector<std::string> all = events.Events();
    const auto read = std::find_if(all.begin(), all.end(), [](const std::string& each) {
        return each.find("RX (") != std::string::npos && each.find(HeldBytes) != std::string::npos;
    });
    return std::any_of(read, all.end(), [text](const std::string& each) { return each.find(text) != std::string::npos; });
}

bool WaitForLogAfterHeldStatus(const Testing::CallbackRecorder& events, const char* text) {
    const auto deadline = std::chrono::steady_clock::now() + Eventually;
    while (!LoggedAfterHeldStatus(events, text) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    return LoggedAfterHeldStatus(events, text);
}

TEST(SilenceNotificationTest, RunsOnTheStreamsCallbackThreadInTheOrderRaised) {
    // Outlives the library: its callbacks run until it has shut down.
    Runs runs;
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    const ReleaseAtEnd releaseAtEnd{runs};
    g_runs = &runs;
    Testing::WiredStepper stepper(Testing::WiredStepper::Wire::Tcp, 40000671);
    // No status request of the library's own: once the pushes stop, the
    // connection is silent.
    const std::uint32_t handle = stepper.Open(ZORV_OperatingMode_ManualStatusPolling);
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(ZORV_RegisterNotificationHandler(handle, &OnNotification, 0), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &OnPacket, 0), ZORV_ResultCode_Success);
    ASSERT_TRUE(stepper.PushStatus(Held));
    ASSERT_TRUE(runs.holding.WaitFor(Eventually)) << "the status did not reach its callback";

    // The watchdog finds the silence while the callback holds the thread;
    // the next status ends it (78).
    ASSERT_TRUE(WaitForLogAfterHeldStatus(library.events, SilenceWarning)) << "no silence was found";
    ASSERT_TRUE(stepper.PushStatus(Held + 1));
    ASSERT_TRUE(WaitForLogAfterHeldStatus(library.events, Reestablished)) << "the silence did not end";
    // Both raised; neither has run past the held callback.
    EXPECT_EQ(runs.Names(), std::vector<std::string>{"status"});

    runs.released.Set();
    ASSERT_TRUE(runs.last.WaitFor(Eventually)) << "the next status did not reach its callback";
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
    const std::vector<std::string> expected{"status", "status returned", "77", "78", "next status"};
    EXPECT_EQ(runs.Names(), expected);
    std::lock_guard lock(runs.mutex);
    for (const auto& run : runs.runs) {
        EXPECT_EQ(run.second, runs.runs.front().second) << run.first << " ran on another thread";
    }
}

}  // namespace silencenotification
}  // namespace
}  // namespace Corvelin::MotionControl
