// Through the C interface, on real transports (loopback TCP listeners and a
// pseudo-terminal): a connection let go while one of its threads is inside
// it, on that thread or on another, neither crashes nor hangs, and gives its
// port back before the close returns.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/loopbackcontroller.h"
#include "support/scriptedstepper.h"
#include "support/signal.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace streamletgo {

using namespace std::chrono_literals;

// Far longer than any close should take: a close still running then hangs,
// and the test aborts rather than block the suite.
constexpr auto Patience = 20s;

void AbortUnless(bool done, const char* what) {
    if (!done) {
        ADD_FAILURE() << what;
        std::abort();
    }
}

// The application's device list, closed whole by whichever callback hears
// of a stream error first.
struct ListedDevice {
    std::atomic<std::uint32_t> handle{0};
    std::atomic<unsigned> successfulCloses{0};
    std::atomic<bool> closed{false};
    std::atomic<unsigned> callsAfterClose{0};
};

std::array<ListedDevice, 2> g_list;
std::atomic<unsigned> g_closedDevices{0};
std::atomic<Testing::Signal*> g_everyDeviceClosed{nullptr};
// Callbacks not yet returned: one in a ring may still be running when the
// close that ended the ring has returned.
std::atomic<int> g_callbacksInside{0};

struct InsideCallback {
    InsideCallback() { ++g_callbacksInside; }
    ~InsideCallback() { --g_callbacksInside; }
};

// As an application writes it: every device of the list is closed, by every
// callback that hears of the error (a second close gives 11).
void CloseEveryListedDevice(const ZORV_Notification* notification, unsigned userData) {
    const InsideCallback inside;
    if (g_list[userData].closed) {
        ++g_list[userData].callsAfterClose;
        return;
    }
    if (notification->id != ZORV_NotificationId_DataStreamError) {
        return;
    }
    for (ListedDevice& device : g_list) {
        if (ZORV_Close(device.handle.load()) == ZORV_ResultCode_Success) {
            ++device.successfulCloses;
            device.closed = true;
            if (++g_closedDevices == g_list.size()) {
                g_everyDeviceClosed.load()->Set();
            }
        }
    }
}

// Both connections drop at once (a switch loses power): each device's
// callback closes both devices, one of them while the other device's reader
// is inside its own error path running the same callback.
TEST(StreamLetGo, OneCallbackClosesEveryDeviceWhenBothConnectionsDropAtOnce) {
    constexpr int Cycles = 200;
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    std::array<Testing::LoopbackController, 2> controllers;
    for (int cycle = 0; cycle < Cycles; ++cycle) {
        SCOPED_TRACE(cycle);
        Testing::Signal everyDeviceClosed;
        g_everyDeviceClosed = &everyDeviceClosed;
        g_closedDevices = 0;
        for (unsigned index = 0; index < g_list.size(); ++index) {
            ListedDevice& device = g_list[index];
            device.successfulCloses = 0;
            device.closed = false;
            device.callsAfterClose = 0;
            std::uint32_t handle = 0;
            ASSERT_EQ(ZORV_Open("", controllers[index].Endpoint().c_str(), ZORV_OperatingMode_Default, &handle),
                      ZORV_ResultCode_Success);
            device.handle = handle;
            ASSERT_EQ(ZORV_RegisterNotificationHandler(handle, &CloseEveryListedDevice, index),
                      ZORV_ResultCode_Success);
            ASSERT_TRUE(controllers[index].WaitForConnections(static_cast<std::size_t>(cycle) + 1, 5s));
        }
        for (auto& controller : controllers) {
            controller.CloseConnections();
        }
        AbortUnless(everyDeviceClosed.WaitFor(Patience), "closing every device from the callbacks hangs");
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (g_callbacksInside.load() != 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        AbortUnless(g_callbacksInside.load() == 0, "a callback of a closed device never returns");
        for (ListedDevice& device : g_list) {
            EXPECT_EQ(device.successfulCloses.load(), 1u);
            EXPECT_EQ(ZORV_Close(device.handle.load()), ZORV_ResultCode_InvalidHandle);
            EXPECT_EQ(device.callsAfterClose.load(), 0u);
        }
        if (HasFailure()) {
            break;
        }
    }
    g_everyDeviceClosed = nullptr;
}

// A serial device whose packet callback closes it; the port is opened again
// by that callback, by another thread right after the close, or by the
// thread that closed it from outside.
enum class Reopener { TheClosingCallback, AnotherThreadRightAfter, TheClosingThread };

struct SerialReopen {
    std::atomic<std::uint32_t> handle{0};
    std::atomic<std::uint32_t> closeResult{0xFFFFFFFF};
    std::atomic<std::uint32_t> reopenResult{0xFFFFFFFF};
    std::atomic<std::uint32_t> reopened{0};
    Testing::Signal done;
};

std::atomic<SerialReopen*> g_serial{nullptr};
std::string g_port;
std::atomic<bool> g_reopenInCallback{false};

void CloseOwnDeviceOnPacket(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) {
    SerialReopen* device = g_serial.load();
    if (device == nullptr) {
        return;
    }
    const std::uint32_t handle = device->handle.exchange(0);
    if (handle == 0) {
        return;
    }
    device->closeResult = ZORV_Close(handle);
    if (g_reopenInCallback) {
        std::uint32_t reopened = 0;
        device->reopenResult = ZORV_Open("", g_port.c_str(), ZORV_OperatingMode_Default, &reopened);
        device->reopened = reopened;
    }
    device->done.Set();
}

class StreamLetGoSerialTest : public ::testing::TestWithParam<Reopener> {};

TEST_P(StreamLetGoSerialTest, TheClosedPortOpensAgainAtOnce) {
    constexpr int Cycles = 20;
    constexpr std::uint8_t StepperAddress = 0x50;
    Testing::PseudoTerminalLink link;
    if (!link.IsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal link: " << link.GetErrorText();
    }
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    g_port = link.GetPortPath();
    g_reopenInCallback = GetParam() == Reopener::TheClosingCallback;
    for (int cycle = 0; cycle < Cycles; ++cycle) {
        SCOPED_TRACE(cycle);
        SerialReopen device;
        std::uint32_t handle = 0;
        ASSERT_EQ(ZORV_Open("", g_port.c_str(), ZORV_OperatingMode_Default, &handle), ZORV_ResultCode_Success);
        if (GetParam() == Reopener::TheClosingThread) {
            // The reader is inside the stream, delivering or waiting.
            link.WriteToHost(Testing::StepperStatusPush(StepperAddress, cycle, 0, 0));
            EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
            EXPECT_EQ(ZORV_Open("", g_port.c_str(), ZORV_OperatingMode_Default, &handle), ZORV_ResultCode_Success);
            EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
            continue;
        }
        device.handle = handle;
        g_serial = &device;
        ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &CloseOwnDeviceOnPacket, 0), ZORV_ResultCode_Success);
        for (int push = 0; push < 500 && !device.done.WaitFor(2ms); ++push) {
            link.WriteToHost(Testing::StepperStatusPush(StepperAddress, push, 0, 0));
        }
        AbortUnless(device.done.WaitFor(Patience), "a callback's close of its own device hangs (or never came)");
        g_serial = nullptr;
        EXPECT_EQ(device.closeResult.load(), ZORV_ResultCode_Success);
        std::uint32_t reopened = device.reopened.load();
        if (GetParam() == Reopener::AnotherThreadRightAfter) {
            device.reopenResult = ZORV_Open("", g_port.c_str(), ZORV_OperatingMode_Default, &reopened);
        }
        EXPECT_EQ(device.reopenResult.load(), ZORV_ResultCode_Success);
        if (reopened != 0) {
            EXPECT_EQ(ZORV_Close(reopened), ZORV_ResultCode_Success);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Reopeners, StreamLetGoSerialTest,
                         ::testing::Values(Reopener::TheClosingCallback, Reopener::AnotherThreadRightAfter,
                                           Reopener::TheClosingThread),
                         [](const ::testing::TestParamInfo<Reopener>& each) {
                             switch (each.param) {
                                 case Reopener::TheClosingCallback:
                                     return std::string("FromTheClosingCallback");
                                 case Reopener::AnotherThreadRightAfter:
                                     return std::string("FromAnotherThreadRightAfter");
                                 case Reopener::TheClosingThread:
                                     break;
                             }
                             return std::string("FromTheThreadThatClosedIt");
                         });

}  // namespace streamletgo
}  // namespace
}  // namespace Corvelin::MotionControl
