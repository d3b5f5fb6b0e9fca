// Through the C interface, on real transports (loopback TCP listeners and a
// pseudo-terminal): a connection let go while one of its threads is inside
// it, on that thread or on another, neither crashes nor hangs, and gives its
// port back before the close returns; a callback that closes its own device
// opens it again at once.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/loopbackcontroller.h"
#include "support/scriptedcontroller.h"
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
constexpr auto Patience = 60s;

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
            ASSERT_TRUE(controllers[index].WaitForConnections(static_cast<std::size_t>(cycle) + 1, 60s));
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
        // One status, which begins the callback however long its delivery
        // takes: more could reach the pseudo-terminal between the close and
        // the reopen, under the settings the close put back.
        link.WriteToHost(Testing::StepperStatusPush(StepperAddress, cycle, 0, 0));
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

namespace reopenfromcallback {

// Far longer than a close and an open take: a reopen that never comes
// aborts rather than block the suite.
constexpr auto ReopenPatience = 60s;
constexpr std::uint8_t StepperAddress = 0x50;
// Marks the log line that asks the logging callback for its reopen.
constexpr const char* LoggedTrigger = "reopen-from-logging-callback";

enum class Wire { PseudoTerminal, Tcp };
// Notification: a status change (of a device opened by serial number);
// StreamError: the connection dropped (79), the controller still there;
// StreamReopened: the stream's recovery opened it again after such a drop
// (80, on the recovery's thread).
enum class Callback { Packet, Notification, StreamError, StreamReopened, PacketsTransceived, Logging };

// One cycle's device: the callback takes the handle, closes it and opens
// the device again.
struct Reopen {
    std::atomic<std::uint32_t> handle{0};
    Testing::Signal begun;
    std::atomic<std::uint32_t> closeResult{0xFFFFFFFF};
    std::atomic<std::uint32_t> openResult{0xFFFFFFFF};
    std::atomic<std::uint32_t> reopened{0};
    Testing::Signal done;
};

std::atomic<Reopen*> g_reopen{nullptr};
// Set before the first cycle, read by the callbacks.
std::string g_device;
std::string g_transport;
// The one notification that runs the reopen; any when negative (a plain
// integer: an atomic optional needs libatomic under clang).
constexpr std::int64_t AnyNotification = -1;
std::atomic<std::int64_t> g_reopenOn{AnyNotification};

void CloseAndReopen() {
    Reopen* reopen = g_reopen.load();
    if (reopen == nullptr) {
        return;
    }
    const std::uint32_t handle = reopen->handle.exchange(0);
    if (handle == 0) {
        return;
    }
    reopen->begun.Set();
    reopen->closeResult = ZORV_Close(handle);
    std::uint32_t reopened = 0;
    reopen->openResult = ZORV_Open(g_device.c_str(), g_transport.c_str(), ZORV_OperatingMode_Default, &reopened);
    reopen->reopened = reopened;
    reopen->done.Set();
}

void OnPacket(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) { CloseAndReopen(); }

void OnNotification(const ZORV_Notification* notification, unsigned /*userData*/) {
    if (const std::int64_t wanted = g_reopenOn.load(); wanted == AnyNotification || notification->id == wanted) {
        CloseAndReopen();
    }
}

void OnTransceived(const unsigned char* /*packet*/, unsigned /*length*/, ZORV_PacketDirection direction,
                   unsigned /*userData*/) {
    if (direction == ZORV_PacketDirection_Received) {
        CloseAndReopen();
    }
}

void OnLogLine(const char* text, unsigned length, unsigned /*userData*/) {
    if (std::string(text, length).find(LoggedTrigger) != std::string::npos) {
        CloseAndReopen();
    }
}

// Drops the controller's connections until the callback has begun. The
// last drop's recovery may connect again before the callback's close lets
// its stream go, and the listener may take that connection before or after
// the reopened stream's: no count tells which one is this cycle's. So each
// connection taken since the last drop is dropped in turn until the stream
// error has reached the callback. False if it never did.
bool DropUntilTheCallbackBegins(Testing::LoopbackController& controller, const Testing::Signal& begun) {
    const auto deadline = std::chrono::steady_clock::now() + ReopenPatience;
    std::size_t taken = controller.ConnectionCount();
    controller.CloseConnections();
    while (!begun.WaitFor(20ms)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        if (const std::size_t now = controller.ConnectionCount(); now != taken) {
            taken = now;
            controller.CloseConnections();
        }
    }
    return true;
}

struct ReopenCase {
    const char* name;
    Wire wire;
    bool bySerialNumber;
    Callback callback;
};

class ReopenFromCallbackTest : public ::testing::TestWithParam<ReopenCase> {};

// Each cycle registers the callback on the handle the last reopen gave and
// makes it run (status packets from the controller, a dropped connection or
// a log line) until it has closed and reopened the device.
TEST_P(ReopenFromCallbackTest, EveryCycleClosesAndReopensWithZero) {
    constexpr std::uint32_t SerialNumber = 40000310;
    const ReopenCase& param = GetParam();
    // Fewer where each cycle drops the connection and waits for the stream's
    // recovery to open it again.
    const int cycles = param.callback == Callback::StreamReopened ? 5 : 20;
    std::unique_ptr<Testing::FramingScriptedLink> link;
    Testing::PseudoTerminalLink* terminal = nullptr;
    Testing::LoopbackLink* loopback = nullptr;
    if (param.wire == Wire::PseudoTerminal) {
        auto made = std::make_unique<Testing::PseudoTerminalLink>();
        if (!made->IsAvailable()) {
            GTEST_SKIP() << "no pseudo-terminal link: " << made->GetErrorText();
        }
        g_transport = made->GetPortPath();
        terminal = made.get();
        link = std::move(made);
    } else {
        auto made = std::make_unique<Testing::LoopbackLink>();
        g_transport = made->Endpoint();
        loopback = made.get();
        link = std::move(made);
    }
    Testing::ScriptedController controller(*link, StepperAddress);
    Testing::StepperChannelScript script;
    script.serialNumber = SerialNumber;
    Testing::ScriptStepperChannel(controller, script);
    g_device = param.bySerialNumber ? std::to_string(SerialNumber) : std::string();
    g_reopenOn = param.callback == Callback::StreamError      ? std::int64_t{ZORV_NotificationId_DataStreamError}
                 : param.callback == Callback::StreamReopened ? std::int64_t{ZORV_NotificationId_DataStreamOpened}
                                                              : AnyNotification;

    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    if (param.callback == Callback::Logging) {
        ASSERT_EQ(ZORV_RegisterLoggingHandler(&OnLogLine, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_All, 0),
                  ZORV_ResultCode_Success);
    }
    std::uint32_t handle = 0;
    ASSERT_EQ(ZORV_Open(g_device.c_str(), g_transport.c_str(), ZORV_OperatingMode_Default, &handle),
              ZORV_ResultCode_Success);
    // Every cycle's record lives to the end of the test: a callback that
    // read the pointer just before the cycle ended (a second line with the
    // trigger, say) still finds its record, with no handle left to take.
    std::vector<std::unique_ptr<Reopen>> reopens;
    // Connections the listener had taken at the last drop or status.
    std::size_t connections = 0;
    for (int cycle = 0; cycle < cycles && handle != 0; ++cycle) {
        SCOPED_TRACE(cycle);
        Reopen& reopen = *reopens.emplace_back(std::make_unique<Reopen>());
        reopen.handle = handle;
        g_reopen = &reopen;
        switch (param.callback) {
            case Callback::Packet:
                ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &OnPacket, 0), ZORV_ResultCode_Success);
                break;
            case Callback::Notification:
            case Callback::StreamError:
            case Callback::StreamReopened:
                ASSERT_EQ(ZORV_RegisterNotificationHandler(handle, &OnNotification, 0), ZORV_ResultCode_Success);
                break;
            case Callback::PacketsTransceived:
                ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(handle, &OnTransceived, 0), ZORV_ResultCode_Success);
                break;
            case Callback::Logging:
                ASSERT_EQ(ZORV_AddUserMessageToLog(LoggedTrigger), ZORV_ResultCode_Success);
                break;
        }
        const bool drops = param.callback == Callback::StreamError || param.callback == Callback::StreamReopened;
        const bool pushes = param.callback == Callback::Packet || param.callback == Callback::Notification ||
                            param.callback == Callback::PacketsTransceived;
        // A TCP stream error is dropped for until it begins the callback.
        const bool dropsUntilBegun = param.callback == Callback::StreamError && loopback != nullptr;
        if ((drops || pushes) && loopback != nullptr && !dropsUntilBegun) {
            // The listener drops and writes to the connections it has taken:
            // the last open's too, once taken (an anonymous open may return
            // before that). An open adds one, a cycle two where the stream's
            // recovery connected before the reopen; an open by serial number
            // adds more, and has them taken before it returns.
            const std::size_t added = cycle > 0 && param.callback == Callback::StreamReopened ? 2 : 1;
            if (!loopback->Controller().WaitForConnections(connections + added, ReopenPatience)) {
                ADD_FAILURE() << "the listener never took the reopened connection";
                std::abort();
            }
            connections = loopback->Controller().ConnectionCount();
        }
        if (drops) {
            if (terminal != nullptr) {
                // The port hangs up; the same path opens the new terminal.
                ASSERT_TRUE(terminal->Replace());
            } else if (dropsUntilBegun) {
                if (!DropUntilTheCallbackBegins(loopback->Controller(), reopen.begun)) {
                    ADD_FAILURE() << "no drop began the callback";
                    std::abort();
                }
            } else {
                loopback->Controller().CloseConnections();
            }
        }
        // One status, which begins the callback however long its delivery
        // takes: a second one could reach a pseudo-terminal between the
        // close and the reopen, meet the settings the close put back (echo,
        // line editing), and the controller would hear it: not what this
        // test is about.
        if (pushes) {
            link->WriteToHost(Testing::StepperStatusPush(StepperAddress, 1, 0, 0));
            if (!reopen.begun.WaitFor(ReopenPatience)) {
                ADD_FAILURE() << "the status began no callback";
                std::abort();
            }
        }
        if (!reopen.done.WaitFor(ReopenPatience)) {
            ADD_FAILURE() << "the callback's close and reopen never ended";
            std::abort();
        }
        g_reopen = nullptr;
        EXPECT_EQ(reopen.closeResult.load(), ZORV_ResultCode_Success);
        EXPECT_EQ(reopen.openResult.load(), ZORV_ResultCode_Success);
        handle = reopen.reopened.load();
    }
    if (handle != 0) {
        EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
    }
    if (param.callback == Callback::Logging) {
        EXPECT_EQ(ZORV_UnregisterLoggingHandler(&OnLogLine), ZORV_ResultCode_Success);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryCallback, ReopenFromCallbackTest,
    ::testing::Values(
        ReopenCase{"PacketSerialBySerialNumber", Wire::PseudoTerminal, true, Callback::Packet},
        ReopenCase{"PacketSerialAnonymous", Wire::PseudoTerminal, false, Callback::Packet},
        ReopenCase{"PacketTcpBySerialNumber", Wire::Tcp, true, Callback::Packet},
        ReopenCase{"PacketTcpAnonymous", Wire::Tcp, false, Callback::Packet},
        // An anonymous device reports no status: its notification is the
        // stream error below.
        ReopenCase{"NotificationSerialBySerialNumber", Wire::PseudoTerminal, true, Callback::Notification},
        ReopenCase{"NotificationTcpBySerialNumber", Wire::Tcp, true, Callback::Notification},
        ReopenCase{"StreamErrorSerialBySerialNumber", Wire::PseudoTerminal, true, Callback::StreamError},
        ReopenCase{"StreamErrorSerialAnonymous", Wire::PseudoTerminal, false, Callback::StreamError},
        ReopenCase{"StreamErrorTcpBySerialNumber", Wire::Tcp, true, Callback::StreamError},
        ReopenCase{"StreamErrorTcpAnonymous", Wire::Tcp, false, Callback::StreamError},
        ReopenCase{"StreamReopenedSerialBySerialNumber", Wire::PseudoTerminal, true, Callback::StreamReopened},
        ReopenCase{"StreamReopenedSerialAnonymous", Wire::PseudoTerminal, false, Callback::StreamReopened},
        ReopenCase{"StreamReopenedTcpBySerialNumber", Wire::Tcp, true, Callback::StreamReopened},
        ReopenCase{"StreamReopenedTcpAnonymous", Wire::Tcp, false, Callback::StreamReopened},
        ReopenCase{"TransceivedSerialBySerialNumber", Wire::PseudoTerminal, true, Callback::PacketsTransceived},
        ReopenCase{"TransceivedSerialAnonymous", Wire::PseudoTerminal, false, Callback::PacketsTransceived},
        ReopenCase{"TransceivedTcpBySerialNumber", Wire::Tcp, true, Callback::PacketsTransceived},
        ReopenCase{"TransceivedTcpAnonymous", Wire::Tcp, false, Callback::PacketsTransceived},
        ReopenCase{"LoggingSerialBySerialNumber", Wire::PseudoTerminal, true, Callback::Logging},
        ReopenCase{"LoggingSerialAnonymous", Wire::PseudoTerminal, false, Callback::Logging},
        ReopenCase{"LoggingTcpBySerialNumber", Wire::Tcp, true, Callback::Logging},
        ReopenCase{"LoggingTcpAnonymous", Wire::Tcp, false, Callback::Logging}),
    [](const ::testing::TestParamInfo<ReopenCase>& each) { return std::string(each.param.name); });

}  // namespace reopenfromcallback

}  // namespace streamletgo
}  // namespace
}  // namespace Corvelin::MotionControl
