// Through the C interface, on real transports (loopback TCP, a
// pseudo-terminal) with a fake controller the test runs: a callback that
// closes its own device on the stream's own thread (the reader delivering a
// packet or the stream's error) gets 0, promptly; nothing crashes or hangs,
// and no callback of the device comes once the close has returned. And the
// usual open/close cycles against a controller that drops connections leave
// threads and descriptors where they were, and an open whose connection
// drops in the middle of any reply of its sequence gives a transport code,
// never 14.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "zorv_qv_native.h"
#include "support/scriptedcontroller.h"
#include "support/scriptedstepper.h"
#include "support/signal.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace closefromstreamthread {

using namespace std::chrono_literals;

// Far longer than any close should take: a close still running then hangs,
// and the test aborts rather than block the suite.
constexpr auto ClosePatience = 60s;
constexpr std::uint8_t StepperAddress = 0x50;

// One device a callback closes: the handle (taken by whichever callback
// closes it), what the close gave and the calls that came after it.
struct SelfClose {
    std::atomic<std::uint32_t> handle{0};
    std::atomic<bool> closeReturned{false};
    std::atomic<std::uint32_t> closeResult{0xFFFFFFFF};
    std::atomic<unsigned> callsAfterClose{0};
    Testing::Signal closed;
};

// The devices of the running test, by the user data their callbacks carry.
std::array<std::atomic<SelfClose*>, 2> g_devices{};
std::mutex g_takeMutex;

// True (counted) for a call that comes after the device's close returned.
bool CameAfterClose(unsigned userData) {
    SelfClose* device = userData < g_devices.size() ? g_devices[userData].load() : nullptr;
    if (device == nullptr) {
        return true;
    }
    if (device->closeReturned) {
        ++device->callsAfterClose;
        return true;
    }
    return false;
}

void Close(SelfClose& device, std::uint32_t handle) {
    device.closeResult = ZORV_Close(handle);
    device.closeReturned = true;
    device.closed.Set();
}

void CloseOwnDevice(unsigned userData) {
    if (CameAfterClose(userData)) {
        return;
    }
    SelfClose& device = *g_devices[userData].load();
    if (const std::uint32_t handle = device.handle.exchange(0); handle != 0) {
        Close(device, handle);
    }
}

// Closes every device of the test. The first callback takes them all, so
// two callbacks never close each other's devices at once.
void CloseEveryDevice(unsigned userData) {
    if (CameAfterClose(userData)) {
        return;
    }
    std::vector<std::pair<SelfClose*, std::uint32_t>> taken;
    {
        std::lock_guard lock(g_takeMutex);
        for (auto& slot : g_devices) {
            if (SelfClose* device = slot.load(); device != nullptr) {
                if (const std::uint32_t handle = device->handle.exchange(0); handle != 0) {
                    taken.emplace_back(device, handle);
                }
            }
        }
    }
    for (const auto& [device, handle] : taken) {
        Close(*device, handle);
    }
}

void OnStreamErrorCloseOwn(const ZORV_Notification* notification, unsigned userData) {
    if (notification->id == ZORV_NotificationId_DataStreamError) {
        CloseOwnDevice(userData);
    } else {
        (void)CameAfterClose(userData);  // only counted
    }
}

void OnStreamErrorCloseEvery(const ZORV_Notification* notification, unsigned userData) {
    if (notification->id == ZORV_NotificationId_DataStreamError) {
        CloseEveryDevice(userData);
    } else {
        (void)CameAfterClose(userData);  // only counted
    }
}

void OnPacketCloseOwn(const unsigned char* /*packet*/, unsigned /*length*/, unsigned userData) {
    CloseOwnDevice(userData);
}

void OnTransceivedCloseOwn(const unsigned char* /*packet*/, unsigned /*length*/, ZORV_PacketDirection /*direction*/,
                           unsigned userData) {
    CloseOwnDevice(userData);
}

// A single-channel stepper behind a loopback TCP listener or a
// pseudo-terminal, scripted to answer its connect and status requests.
class WiredStepper {
public:
    WiredStepper(bool pseudoTerminal, std::uint32_t serialNumber) : serial_(std::to_string(serialNumber)) {
        Testing::StepperChannelScript script;
        script.serialNumber = serialNumber;
        if (pseudoTerminal) {
            auto terminal = std::make_unique<Testing::PseudoTerminalLink>();
            available_ = terminal->IsAvailable();
            transport_ = terminal->GetPortPath();
            terminal_ = terminal.get();
            link_ = std::move(terminal);
        } else {
            auto loopback = std::make_unique<Testing::LoopbackLink>();
            transport_ = loopback->Endpoint();
            loopback_ = loopback.get();
            link_ = std::move(loopback);
        }
        controller_ = std::make_unique<Testing::ScriptedController>(*link_, StepperAddress);
        Testing::ScriptStepperChannel(*controller_, script);
    }
    ~WiredStepper() {
        controller_.reset();
        link_.reset();
    }

    bool IsAvailable() const { return available_; }
    std::uint32_t Open() {
        std::uint32_t handle = 0;
        EXPECT_EQ(ZORV_Open(serial_.c_str(), transport_.c_str(), ZORV_OperatingMode_Default, &handle),
                  ZORV_ResultCode_Success);
        return handle;
    }
    // The controller drops the connection (the port disappears).
    void Drop() {
        if (terminal_ != nullptr) {
            terminal_->Unplug();
        } else {
            loopback_->Controller().CloseConnections();
        }
    }
    void PushStatus(std::int32_t position) { link_->WriteToHost(Testing::StepperStatusPush(StepperAddress, position, 0, 0)); }
    Testing::LoopbackLink* Loopback() { return loopback_; }

private:
    const std::string serial_;
    bool available_ = true;
    std::string transport_;
    std::unique_ptr<Testing::FramingScriptedLink> link_;
    Testing::PseudoTerminalLink* terminal_ = nullptr;
    Testing::LoopbackLink* loopback_ = nullptr;
    std::unique_ptr<Testing::ScriptedController> controller_;
};

// Waits for the close a callback makes; a close that never returns aborts.
void ExpectClosedByCallback(SelfClose& device) {
    if (!device.closed.WaitFor(ClosePatience)) {
        ADD_FAILURE() << "a callback's close of its own device hangs (or never came)";
        std::abort();
    }
    EXPECT_EQ(device.closeResult.load(), ZORV_ResultCode_Success);
}

enum class Trigger { StreamError, Packet, PacketsTransceived };

struct SelfCloseCase {
    const char* name;
    bool pseudoTerminal;
    Trigger trigger;
};

class CloseFromStreamThreadTest : public ::testing::TestWithParam<SelfCloseCase> {};

// Each cycle: a new controller, the device opened, its callback registered,
// then the controller drops the connection (or pushes status packets) until
// the callback has closed the device.
TEST_P(CloseFromStreamThreadTest, ACallbackClosingItsOwnDeviceGetsZeroAndNoCallFollows) {
    constexpr int Cycles = 4;
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    for (int cycle = 0; cycle < Cycles; ++cycle) {
        SCOPED_TRACE(cycle);
        // A serial number of its own per cycle: the device list keeps each
        // device's transport.
        WiredStepper stepper(GetParam().pseudoTerminal, 40000100 + static_cast<std::uint32_t>(cycle));
        if (!stepper.IsAvailable()) {
            GTEST_SKIP() << "no pseudo-terminal link could be made";
        }
        SelfClose device;
        g_devices[0] = &device;
        const std::uint32_t handle = stepper.Open();
        ASSERT_NE(handle, 0u);
        device.handle = handle;
        switch (GetParam().trigger) {
            case Trigger::StreamError:
                ASSERT_EQ(ZORV_RegisterNotificationHandler(handle, &OnStreamErrorCloseOwn, 0), ZORV_ResultCode_Success);
                stepper.Drop();
                break;
            case Trigger::Packet:
                ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &OnPacketCloseOwn, 0), ZORV_ResultCode_Success);
                break;
            case Trigger::PacketsTransceived:
                ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(handle, &OnTransceivedCloseOwn, 0),
                          ZORV_ResultCode_Success);
                break;
        }
        // Packets keep coming while the close runs on the reader.
        for (int push = 0; GetParam().trigger != Trigger::StreamError && push < 500 && !device.closed.WaitFor(2ms);
             ++push) {
            stepper.PushStatus(push);
        }
        ExpectClosedByCallback(device);
        // More packets, and the drop, after the close: no call comes.
        if (GetParam().trigger != Trigger::StreamError) {
            for (int push = 0; push < 5; ++push) {
                stepper.PushStatus(push);
            }
            stepper.Drop();
        }
        // The handle is gone, as after any close.
        EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_InvalidHandle);
        EXPECT_EQ(device.callsAfterClose.load(), 0u);
        g_devices[0] = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(
    OwnStreamThread, CloseFromStreamThreadTest,
    ::testing::Values(SelfCloseCase{"NotificationOnStreamErrorOverTcp", false, Trigger::StreamError},
                      SelfCloseCase{"NotificationOnStreamErrorOnAPseudoTerminal", true, Trigger::StreamError},
                      SelfCloseCase{"PacketOverTcp", false, Trigger::Packet},
                      SelfCloseCase{"PacketOnAPseudoTerminal", true, Trigger::Packet},
                      SelfCloseCase{"PacketsTransceivedOverTcp", false, Trigger::PacketsTransceived},
                      SelfCloseCase{"PacketsTransceivedOnAPseudoTerminal", true, Trigger::PacketsTransceived}),
    [](const ::testing::TestParamInfo<SelfCloseCase>& each) { return std::string(each.param.name); });

// The smallest form: a device opened without a serial number on a listener
// that accepts and then drops the connection.
TEST(CloseFromStreamThread, AnAnonymousDeviceClosedOnItsStreamErrorOverTcp) {
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    for (int cycle = 0; cycle < 4; ++cycle) {
        SCOPED_TRACE(cycle);
        Testing::LoopbackController listener;
        SelfClose device;
        g_devices[0] = &device;
        std::uint32_t handle = 0;
        ASSERT_EQ(ZORV_Open("", listener.Endpoint().c_str(), ZORV_OperatingMode_Default, &handle),
                  ZORV_ResultCode_Success);
        device.handle = handle;
        ASSERT_EQ(ZORV_RegisterNotificationHandler(handle, &OnStreamErrorCloseOwn, 0), ZORV_ResultCode_Success);
        ASSERT_TRUE(listener.WaitForConnections(1, 60s));
        listener.CloseConnections();
        ExpectClosedByCallback(device);
        EXPECT_EQ(device.callsAfterClose.load(), 0u);
        g_devices[0] = nullptr;
    }
}

// One callback on two devices closes them both when their connections drop
// at once: one on its own reader, the other on the other device's reader.
TEST(CloseFromStreamThread, OneCallbackClosesTwoDevicesWhoseConnectionsDropAtOnce) {
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    for (int cycle = 0; cycle < 4; ++cycle) {
        SCOPED_TRACE(cycle);
        WiredStepper first(false, 40000200 + 2 * static_cast<std::uint32_t>(cycle));
        WiredStepper second(false, 40000201 + 2 * static_cast<std::uint32_t>(cycle));
        std::array<SelfClose, 2> devices;
        const std::array<std::uint32_t, 2> handles{first.Open(), second.Open()};
        ASSERT_NE(handles[0], 0u);
        ASSERT_NE(handles[1], 0u);
        for (unsigned index = 0; index < 2; ++index) {
            devices[index].handle = handles[index];
            g_devices[index] = &devices[index];
            ASSERT_EQ(ZORV_RegisterNotificationHandler(handles[index], &OnStreamErrorCloseEvery, index),
                      ZORV_ResultCode_Success);
        }
        first.Drop();
        second.Drop();
        for (auto& device : devices) {
            ExpectClosedByCallback(device);
            EXPECT_EQ(device.callsAfterClose.load(), 0u);
        }
        for (auto& slot : g_devices) {
            slot = nullptr;
        }
    }
}

std::size_t EntryCount(const char* folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

// Many opens and closes against a controller that drops every third
// connection in the middle of a reply (that open fails): the threads and
// descriptors of the process are as many afterwards as after the first
// cycles.
TEST(CloseFromStreamThread, OpenCloseCyclesWithDroppedConnectionsKeepThreadsAndDescriptorsSteady) {
    constexpr int Cycles = 200;
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    WiredStepper stepper(false, 40000014);
    const std::string transport = stepper.Loopback()->Endpoint();
    std::size_t threads = 0;
    std::size_t descriptors = 0;
    int opened = 0;
    for (int cycle = 0; cycle < Cycles; ++cycle) {
        SCOPED_TRACE(cycle);
        if (cycle % 3 == 2) {
            stepper.Loopback()->CutNextReply();
        }
        std::uint32_t handle = 0;
        if (ZORV_Open("40000014", transport.c_str(), ZORV_OperatingMode_Default, &handle) == ZORV_ResultCode_Success) {
            ++opened;
            EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
        }
        if (cycle == 2) {
            threads = EntryCount("/proc/self/task");
            descriptors = EntryCount("/proc/self/fd");
        }
    }
    // The connections that were not cut served their opens.
    EXPECT_GE(opened, Cycles / 2);
    // A thread of the last cycle may still be on its way out, and one that
    // comes and goes (a background pass) may be there at any look: waited
    // for until one look finds both counts back, bounded, so only a thread
    // or descriptor that never ends runs the wait out.
    const auto deadline = std::chrono::steady_clock::now() + 2min;
    std::size_t threadsNow = EntryCount("/proc/self/task");
    std::size_t descriptorsNow = EntryCount("/proc/self/fd");
    while ((threadsNow > threads || descriptorsNow > descriptors) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        threadsNow = EntryCount("/proc/self/task");
        descriptorsNow = EntryCount("/proc/self/fd");
    }
    EXPECT_LE(threadsNow, threads);
    EXPECT_LE(descriptorsNow, descriptors);
}

namespace openconnectiondrop {

// More than the replies of any open's sequence: the loop ends at the first
// cut point past the sequence.
constexpr int MostCutPoints = 60;

class OpenConnectionDropTest : public ::testing::TestWithParam<bool> {};

// Each cut point has a controller (and a serial number) of its own, which
// the device is opened and closed on once before the open that is cut.
TEST_P(OpenConnectionDropTest, AnOpenWhoseConnectionDropsGivesATransportCode) {
    const bool pseudoTerminal = GetParam();
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    int cutsDuringTheOpen = 0;
    for (int cut = 0; cut < MostCutPoints; ++cut) {
        SCOPED_TRACE(cut);
        const std::uint32_t serialNumber = 40000400 + static_cast<std::uint32_t>(cut);
        std::unique_ptr<Testing::FramingScriptedLink> link;
        Testing::PseudoTerminalLink* terminal = nullptr;
        Testing::LoopbackLink* loopback = nullptr;
        std::string transport;
        if (pseudoTerminal) {
            auto made = std::make_unique<Testing::PseudoTerminalLink>();
            if (!made->IsAvailable()) {
                GTEST_SKIP() << "no pseudo-terminal link: " << made->GetErrorText();
            }
            transport = made->GetPortPath();
            terminal = made.get();
            link = std::move(made);
        } else {
            auto made = std::make_unique<Testing::LoopbackLink>();
            transport = made->Endpoint();
            loopback = made.get();
            link = std::move(made);
        }
        Testing::ScriptedController controller(*link, StepperAddress);
        Testing::StepperChannelScript script;
        script.serialNumber = serialNumber;
        Testing::ScriptStepperChannel(controller, script);

        // Listed first, so that the cuts meet the device's own sequence
        // rather than discovery's look for it.
        const std::string device = std::to_string(serialNumber);
        std::uint32_t handle = 0;
        ASSERT_EQ(ZORV_Open(device.c_str(), transport.c_str(), ZORV_OperatingMode_Default, &handle),
                  ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
        if (terminal != nullptr) {
            terminal->CutReplyAfter(cut);
        } else {
            loopback->CutReplyAfter(cut);
        }
        const ZORV_ResultCode opened = ZORV_Open(device.c_str(), transport.c_str(), ZORV_OperatingMode_Default, &handle);
        const bool cutPending = terminal != nullptr ? terminal->IsCutPending() : loopback->IsCutPending();
        if (cutPending) {
            // Past the sequence: the open went through whole.
            EXPECT_EQ(opened, ZORV_ResultCode_Success);
            if (terminal != nullptr) {
                terminal->CutReplyAfter(-1);
            } else {
                loopback->CutReplyAfter(-1);
            }
        } else {
            ++cutsDuringTheOpen;
            EXPECT_TRUE(opened == ZORV_ResultCode_TransportError || opened == ZORV_ResultCode_TransportClosed ||
                        opened == ZORV_ResultCode_Success)
                << "the open gave " << opened;
        }
        if (opened == ZORV_ResultCode_Success) {
            EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
        }
        if (cutPending) {
            break;
        }
    }
    // The hardware information, the parameters and the status all came.
    EXPECT_GE(cutsDuringTheOpen, 5);
}

INSTANTIATE_TEST_SUITE_P(Wires, OpenConnectionDropTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& each) {
                             return std::string(each.param ? "OnAPseudoTerminal" : "OverTcp");
                         });

}  // namespace openconnectiondrop

}  // namespace closefromstreamthread
}  // namespace
}  // namespace Corvelin::MotionControl
