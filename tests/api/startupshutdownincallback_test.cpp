// Through the C interface: ZORV_Shutdown and ZORV_Startup called inside an
// application callback of any kind give 5 (Fail) at once and do nothing. The
// library stays started and serves its devices, and its own shutdown later
// ends everything as usual. The packet, packets-transceived and notification
// callbacks come from a stepper on loopback TCP (its statuses read by the
// stream's own thread), the device-list callback from the notification
// worker as a simulation is created, the logging callback from the logging
// worker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "zorv_qv_native.h"
#include "support/scriptedcontroller.h"
#include "support/scriptedstepper.h"
#include "support/signal.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace startupshutdownincallback {

using namespace std::chrono_literals;

// A callback's calls return at once; one that has not by then hangs, and
// the test aborts rather than block the suite on the shutdown after it.
constexpr auto CallbackPatience = 60s;
constexpr std::uint8_t StepperAddress = 0x50;
constexpr std::uint32_t StepperSerial = 40000301;
constexpr const char* SimulatedServo = R"({"PartNumber": "DADAZA", "SerialNumber": 27000301, "ActuatorType": "Q5KA"})";

// What the first callback of the running test got from its two calls.
struct CallsInCallback {
    std::atomic<bool> taken{false};
    std::atomic<std::uint32_t> shutdown{0xFFFFFFFF};
    std::atomic<std::uint32_t> startup{0xFFFFFFFF};
    Testing::Signal done;
};

CallsInCallback* g_calls = nullptr;

// The first call of any callback makes both calls; later ones return.
void ShutDownAndStartUp() {
    CallsInCallback* calls = g_calls;
    if (calls == nullptr || calls->taken.exchange(true)) {
        return;
    }
    calls->shutdown = ZORV_Shutdown();
    calls->startup = ZORV_Startup(nullptr);
    calls->done.Set();
}

void OnPacket(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) { ShutDownAndStartUp(); }

void OnTransceived(const unsigned char* /*packet*/, unsigned /*length*/, ZORV_PacketDirection direction,
                   unsigned /*userData*/) {
    if (direction == ZORV_PacketDirection_Received) {
        ShutDownAndStartUp();
    }
}

void OnNotification(const ZORV_Notification* notification, unsigned /*userData*/) {
    if (notification->id == ZORV_NotificationId_StepperStatusChanged) {
        ShutDownAndStartUp();
    }
}

void OnLogLine(const char* /*text*/, unsigned /*length*/, unsigned /*userData*/) { ShutDownAndStartUp(); }

void OnDeviceListChange(ZORV_DeviceListChange change, const ZORV_DeviceInfo* /*info*/, unsigned /*userData*/) {
    if (change == ZORV_DeviceListChange_DeviceAdded) {
        ShutDownAndStartUp();
    }
}

enum class Kind { Packet, PacketsTransceived, Notification, Logging, DeviceList };

struct CallbackCase {
    const char* name;
    Kind kind;
};

class StartupShutdownInCallbackTest : public testing::TestWithParam<CallbackCase> {};

TEST_P(StartupShutdownInCallbackTest, GiveFailAndLeaveTheLibraryRunning) {
    Testing::LoopbackLink link;
    Testing::ScriptedController controller(link, StepperAddress);
    Testing::StepperChannelScript script;
    script.serialNumber = StepperSerial;
    Testing::ScriptStepperChannel(controller, script);

    CallsInCallback calls;
    {
        // The logging worker serves its queue every 10 ms.
        Testing::StartedLibrary library;
        ASSERT_TRUE(library.IsStarted());
        std::uint32_t stepper = 0;
        ASSERT_EQ(ZORV_Open(std::to_string(StepperSerial).c_str(), link.Endpoint().c_str(),
                            ZORV_OperatingMode_Default, &stepper),
                  ZORV_ResultCode_Success);
        // Set before the registration but for the device list, whose
        // registration calls back on this thread for every device listed.
        g_calls = GetParam().kind == Kind::DeviceList ? nullptr : &calls;
        switch (GetParam().kind) {
            case Kind::Packet:
                ASSERT_EQ(ZORV_RegisterPacketHandler(stepper, &OnPacket, 0), ZORV_ResultCode_Success);
                break;
            case Kind::PacketsTransceived:
                ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(stepper, &OnTransceived, 0), ZORV_ResultCode_Success);
                break;
            case Kind::Notification:
                ASSERT_EQ(ZORV_RegisterNotificationHandler(stepper, &OnNotification, 0), ZORV_ResultCode_Success);
                break;
            case Kind::Logging:
                ASSERT_EQ(ZORV_RegisterLoggingHandler(&OnLogLine, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_User, 0),
                          ZORV_ResultCode_Success);
                ASSERT_EQ(ZORV_AddUserMessageToLog("a line for the logging callback"), ZORV_ResultCode_Success);
                break;
            case Kind::DeviceList:
                // The addition comes on the library's notification worker.
                ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&OnDeviceListChange, 0), ZORV_ResultCode_Success);
                g_calls = &calls;
                ASSERT_EQ(ZORV_CreateSimulation(SimulatedServo), ZORV_ResultCode_Success);
                break;
        }
        // The stream's callbacks come with the controller's statuses.
        for (std::int32_t push = 0; push < 1000 && !calls.done.WaitFor(5ms); ++push) {
            link.WriteToHost(Testing::StepperStatusPush(StepperAddress, push, 0, 0));
        }
        if (!calls.done.WaitFor(CallbackPatience)) {
            ADD_FAILURE() << "ZORV_Shutdown or ZORV_Startup in the callback hangs (or no callback came)";
            std::abort();
        }
        EXPECT_EQ(calls.shutdown.load(), ZORV_ResultCode_Fail);
        EXPECT_EQ(calls.startup.load(), ZORV_ResultCode_Fail);
        // Still started, with the device open.
        ZORV_HomeParams params{};
        EXPECT_EQ(ZORV_GetHomeParams(stepper, &params, ZORV_NoWait), ZORV_ResultCode_Success);
        std::uint16_t count = 0;
        EXPECT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
        switch (GetParam().kind) {
            case Kind::Logging:
                EXPECT_EQ(ZORV_UnregisterLoggingHandler(&OnLogLine), ZORV_ResultCode_Success);
                break;
            case Kind::DeviceList:
                EXPECT_EQ(ZORV_UnregisterDeviceListChangeHandler(&OnDeviceListChange), ZORV_ResultCode_Success);
                EXPECT_EQ(ZORV_RemoveSimulation(SimulatedServo), ZORV_ResultCode_Success);
                break;
            default:
                break;
        }
        EXPECT_EQ(ZORV_Close(stepper), ZORV_ResultCode_Success);
    }
    g_calls = nullptr;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, StartupShutdownInCallbackTest,
                         testing::Values(CallbackCase{"Packet", Kind::Packet},
                                         CallbackCase{"PacketsTransceived", Kind::PacketsTransceived},
                                         CallbackCase{"Notification", Kind::Notification},
                                         CallbackCase{"Logging", Kind::Logging},
                                         CallbackCase{"DeviceList", Kind::DeviceList}),
                         [](const testing::TestParamInfo<CallbackCase>& each) { return std::string(each.param.name); });

}  // namespace startupshutdownincallback
}  // namespace
}  // namespace Corvelin::MotionControl
