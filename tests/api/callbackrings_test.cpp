// Callbacks that close devices or unregister handlers on each other's
// devices, on threads of their own at once, as when a hub with two
// controllers is unplugged: every call returns, and no handler is called
// once the close or unregistration that ended it has returned.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "zorv_qv_native.h"
#include "support/signal.h"
#include "support/startedlibrary.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;

constexpr unsigned Devices = 2;
const std::array<const char*, Devices> Descriptions = {
    R"({"PartNumber": "DADAZA", "SerialNumber": 27000021, "ActuatorType": "Q5KA"})",
    R"({"PartNumber": "DADAZA", "SerialNumber": 27000022, "ActuatorType": "Q5KA"})",
};
const std::array<const char*, Devices> DeviceStrings = {"27000021", "27000022"};

// Long enough for any cycle under sanitizers; a cycle past it hangs.
constexpr auto HangLimit = 60s;

// The application's list of open devices, one cycle's worth. The callbacks
// get the index of their device as user data.
struct Application {
    std::array<std::atomic<std::uint32_t>, Devices> handles{};
    // Taken by the first callback to end the device's handle or handler, so
    // that it is ended once.
    std::array<std::atomic<bool>, Devices> taken{};
    // Set once that close or unregistration has returned.
    std::array<std::atomic<bool>, Devices> ended{};
    std::array<std::atomic<std::uint32_t>, Devices> results{};
    // Handler calls that began after `ended` was set for their device.
    std::atomic<unsigned> late{0};
    // The callbacks that have seen their device's stream fail.
    std::atomic<unsigned> failed{0};
    // Callbacks under way: a callback that closed its own device may still
    // be running after every close returned, and must be over before the
    // next cycle resets the list it acts on.
    unsigned running = 0;
    std::mutex mutex;
    std::condition_variable arrived;

    void Reset() {
        for (unsigned device = 0; device < Devices; ++device) {
            handles[device] = 0;
            taken[device] = false;
            ended[device] = false;
            results[device] = ~0u;
        }
        late = 0;
        failed = 0;
    }

    // Waits until both devices are ended and no callback is under way.
    bool WaitForCycleEnd(std::chrono::seconds limit) {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, limit, [this] { return ended[0].load() && ended[1].load() && running == 0; });
    }
};

Application g_application;

// Counts a callback as under way for as long as it lives.
class Running {
public:
    Running() {
        std::lock_guard lock(g_application.mutex);
        ++g_application.running;
    }
    ~Running() {
        std::lock_guard lock(g_application.mutex);
        --g_application.running;
        g_application.arrived.notify_all();
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

// Counts a call that comes too late; true on the stream's failure.
bool StreamFailed(const ZORV_Notification* notification, unsigned device) {
    if (g_application.ended.at(device).load()) {
        g_application.late.fetch_add(1);
    }
    return notification->id == ZORV_NotificationId_DataStreamError;
}

// Holds the callback until the other device's callback has seen its stream
// fail too, so that both are under way when they act on each other; bounded,
// in case that callback never comes (then the cycle shows no ring).
void MeetTheOther() {
    std::unique_lock lock(g_application.mutex);
    ++g_application.failed;
    g_application.arrived.notify_all();
    g_application.arrived.wait_for(lock, 5s, [] { return g_application.failed.load() >= Devices; });
}

// A device's close or unregistration has returned, with `result`.
void MarkEnded(unsigned device, std::uint32_t result) {
    g_application.results.at(device) = result;
    std::lock_guard lock(g_application.mutex);
    g_application.ended.at(device) = true;
    g_application.arrived.notify_all();
}

void CloseOnce(unsigned device) {
    if (!g_application.taken.at(device).exchange(true)) {
        MarkEnded(device, ZORV_Close(g_application.handles.at(device).load()));
    }
}

// One callback on every device: a failed stream closes every device of the
// list. Whichever callback takes the first device closes it; when that is
// the second device's, the first device's closes the second: a ring.
void CloseEveryDevice(const ZORV_Notification* notification, unsigned device) {
    const Running running;
    if (StreamFailed(notification, device)) {
        MeetTheOther();
        for (unsigned each = 0; each < Devices; ++each) {
            CloseOnce(each);
        }
    }
}

void CloseTheOther(const ZORV_Notification* notification, unsigned device) {
    const Running running;
    if (StreamFailed(notification, device)) {
        MeetTheOther();
        CloseOnce(1 - device);
    }
}

// Two functions: each device's handler is its own callback.
template <unsigned Device>
void UnregisterTheOther(const ZORV_Notification* notification, unsigned device);
const std::array<ZORV_NotificationCallback, Devices> Unregistering = {&UnregisterTheOther<0>, &UnregisterTheOther<1>};

template <unsigned Device>
void UnregisterTheOther(const ZORV_Notification* notification, unsigned device) {
    const Running running;
    if (StreamFailed(notification, device)) {
        MeetTheOther();
        constexpr unsigned Other = 1 - Device;
        if (!g_application.taken[Other].exchange(true)) {
            MarkEnded(Other,
                      ZORV_UnregisterNotificationHandler(g_application.handles[Other].load(), Unregistering[Other]));
        }
    }
}

// Runs the calls on threads of their own, let go together, and waits for
// all to return. One still blocked at the limit is a hang: its thread is
// stuck in the library, so the test says so and aborts rather than block
// the suite.
void RunAtOnce(const std::vector<std::function<void()>>& calls, const std::string& what) {
    std::mutex mutex;
    std::condition_variable changed;
    unsigned returned = 0;
    Testing::Signal go;
    std::vector<std::thread> threads;
    for (const auto& call : calls) {
        threads.emplace_back([&, call] {
            go.WaitFor(HangLimit);
            call();
            std::lock_guard lock(mutex);
            ++returned;
            changed.notify_all();
        });
    }
    go.Set();
    std::unique_lock lock(mutex);
    if (!changed.wait_for(lock, HangLimit, [&] { return returned == calls.size(); })) {
        std::fprintf(stderr, "%s: %u of %zu calls still blocked after %lld s: hung\n", what.c_str(),
                     static_cast<unsigned>(calls.size() - returned), calls.size(),
                     static_cast<long long>(std::chrono::seconds(HangLimit).count()));
        std::fflush(stderr);
        std::abort();
    }
    lock.unlock();
    for (auto& thread : threads) {
        thread.join();
    }
}

// Creates and opens both simulated servos with `callbacks[device]` on each,
// removes both simulations at once, and checks that the removals returned,
// that the callbacks ended both devices' handles (`closing`) or handlers with
// 0, and that no handler was called after that.
void RunCycles(unsigned cycles, const std::array<ZORV_NotificationCallback, Devices>& callbacks, bool closing) {
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    for (unsigned cycle = 0; cycle < cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        g_application.Reset();
        for (unsigned device = 0; device < Devices; ++device) {
            ASSERT_EQ(ZORV_CreateSimulation(Descriptions[device]), ZORV_ResultCode_Success);
            std::uint32_t handle = 0;
            ASSERT_EQ(ZORV_Open(DeviceStrings[device], "", ZORV_OperatingMode_Default, &handle),
                      ZORV_ResultCode_Success);
            g_application.handles[device] = handle;
        }
        for (unsigned device = 0; device < Devices; ++device) {
            ASSERT_EQ(ZORV_RegisterNotificationHandler(g_application.handles[device], callbacks[device], device),
                      ZORV_ResultCode_Success);
        }
        std::array<std::uint32_t, Devices> removed{~0u, ~0u};
        RunAtOnce({[&] { removed[0] = ZORV_RemoveSimulation(Descriptions[0]); },
                   [&] { removed[1] = ZORV_RemoveSimulation(Descriptions[1]); }},
                  "cycle " + std::to_string(cycle));
        {
            // The failure may also reach a callback on another of the
            // library's threads, whose close may end after the removals
            // have returned.
            (void)g_application.WaitForCycleEnd(HangLimit);
        }
        for (unsigned device = 0; device < Devices; ++device) {
            EXPECT_EQ(removed[device], ZORV_ResultCode_Success);
            EXPECT_TRUE(g_application.ended[device].load()) << "device " << device;
            EXPECT_EQ(g_application.results[device].load(), ZORV_ResultCode_Success) << "device " << device;
        }
        EXPECT_EQ(g_application.late.load(), 0u);
        for (unsigned device = 0; device < Devices && !closing; ++device) {
            EXPECT_EQ(ZORV_Close(g_application.handles[device]), ZORV_ResultCode_Success);
        }
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

// How long each device's close on the other's polling thread took.
std::array<std::atomic<std::chrono::milliseconds>, Devices> g_pollingCloseTimes{};

// A packet handler on a device's status-polling thread, once the other
// device's handler is under way too, closes the other device: each close
// stops the polling thread whose handler is closing the device of the
// closing thread.
void CloseTheOtherOnPacket(const unsigned char* /*packet*/, unsigned /*length*/, unsigned device) {
    const Running running;
    if (g_application.ended.at(device).load()) {
        g_application.late.fetch_add(1);
    }
    const unsigned other = 1 - device;
    if (!g_application.taken.at(other).exchange(true)) {
        MeetTheOther();
        const auto start = std::chrono::steady_clock::now();
        const std::uint32_t result = ZORV_Close(g_application.handles.at(other).load());
        g_pollingCloseTimes.at(other) = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        MarkEnded(other, result);
    }
}

TEST(CallbackRingsTest, TwoPollingThreadsClosingEachOthersDeviceReturnWithoutWaitingForEachOther) {
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    for (unsigned device = 0; device < Devices; ++device) {
        ASSERT_EQ(ZORV_CreateSimulation(Descriptions[device]), ZORV_ResultCode_Success);
    }
    for (unsigned cycle = 0; cycle < 5; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        g_application.Reset();
        for (unsigned device = 0; device < Devices; ++device) {
            std::uint32_t handle = 0;
            ASSERT_EQ(ZORV_Open(DeviceStrings[device], "", ZORV_OperatingMode_AutomaticStatusPolling, &handle),
                      ZORV_ResultCode_Success);
            g_application.handles[device] = handle;
        }
        for (unsigned device = 0; device < Devices; ++device) {
            ASSERT_EQ(ZORV_RegisterPacketHandler(g_application.handles[device], &CloseTheOtherOnPacket, device),
                      ZORV_ResultCode_Success);
        }
        {
            if (!g_application.WaitForCycleEnd(HangLimit)) {
                std::fprintf(stderr, "cycle %u: the closes on the polling threads still blocked: hung\n", cycle);
                std::fflush(stderr);
                std::abort();
            }
        }
        for (unsigned device = 0; device < Devices; ++device) {
            EXPECT_EQ(g_application.results[device].load(), ZORV_ResultCode_Success) << "device " << device;
            // Well within the 2000 ms a stop waits for a worker before it
            // gives up on it, however loaded the machine.
            EXPECT_LT(g_pollingCloseTimes[device].load(), 1500ms)
                << "device " << device << ": the close waited for the polling thread that waited for it";
        }
        EXPECT_EQ(g_application.late.load(), 0u);
        if (testing::Test::HasFailure()) {
            break;
        }
    }
    // A close that waited for the other polling thread would have given up
    // on it after its stop limit, with this warning.
    for (const auto& event : library.events.Events()) {
        EXPECT_EQ(event.find("did not exit"), std::string::npos) << event;
    }
}

TEST(CallbackRingsTest, OneCallbackClosingEveryDeviceOfTheListWhenBothStreamsFailReturns) {
    RunCycles(30, {&CloseEveryDevice, &CloseEveryDevice}, true);
}

TEST(CallbackRingsTest, TwoCallbacksClosingEachOthersDeviceReturn) {
    RunCycles(10, {&CloseTheOther, &CloseTheOther}, true);
}

TEST(CallbackRingsTest, TwoCallbacksUnregisteringEachOthersHandlerReturn) {
    RunCycles(10, Unregistering, false);
}

}  // namespace
}  // namespace Corvelin::MotionControl
