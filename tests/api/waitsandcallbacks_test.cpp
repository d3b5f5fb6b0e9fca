// Through the C interface: no call stays blocked once waiting has become
// pointless (its device went, its move stopped), no wait limit overflows, and
// application callbacks may call back into the library without deadlock.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/callonthread.h"
#include "support/openedsimulation.h"
#include "support/scriptedcontroller.h"
#include "support/scripteddcservo.h"
#include "support/startedlibrary.h"
#include "support/testenvironment.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::CallbackRecorder;
using Testing::CallOnThread;

constexpr const char* ServoQ5KA = R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})";
constexpr std::uint16_t MoveHomeId = 0x0443;
constexpr std::uint16_t MoveRelativeId = 0x0448;
// Far longer than anything here should take; a call still blocked then
// counts as hung.
constexpr auto CallbackPatience = 60s;

// The library started with the simulated DC servo open on `handle`, its sent
// packets recorded.
struct OpenServo {
    // Fatal failures stop the test at the caller.
    void Open() {
        ASSERT_NO_FATAL_FAILURE(simulation.Open(ServoQ5KA, "27000001"));
        handle = simulation.handle;
        ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(handle, &CallbackRecorder::OnPacketsTransceived,
                                                         packets.UserData()),
                  ZORV_ResultCode_Success);
    }

    // Declared first: outlives the library.
    CallbackRecorder packets;
    Testing::OpenedSimulation simulation;
    std::uint32_t handle = 0;
};

TEST(WaitsThroughTheCInterface, AWaitWithALimitEndsWithTransportClosedWhenItsDeviceGoes) {
    struct Case {
        const char* name;
        std::function<std::uint32_t(OpenServo&)> end;
    };
    const std::vector<Case> cases{
        {"closed on another thread", [](OpenServo& servo) { return servo.simulation.Close(servo.handle); }},
        {"simulation removed", [](OpenServo& servo) { return servo.simulation.Remove(ServoQ5KA); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        OpenServo servo;
        ASSERT_NO_FATAL_FAILURE(servo.Open());
        // Homing this stage takes about 6 s; the wait would last a minute.
        CallOnThread home([&] { return ZORV_Home(servo.handle, 60000); }, [&] { (void)ZORV_Close(servo.handle); });
        ASSERT_TRUE(servo.packets.WaitForSentMessages(MoveHomeId, 1, CallbackPatience));
        EXPECT_EQ(each.end(servo), ZORV_ResultCode_Success);
        ASSERT_TRUE(home.Returned(CallbackPatience));
        EXPECT_EQ(home.Result(), ZORV_ResultCode_TransportClosed);
    }
}

TEST(WaitsThroughTheCInterface, AMoveWaitingForItsCompletionFailsWithAWarningWhenItsChannelStops) {
    struct Case {
        const char* name;
        std::uint16_t messageId;
        std::function<std::uint32_t(std::uint32_t)> move;
    };
    const std::vector<Case> cases{
        {"home without limit", MoveHomeId, [](std::uint32_t handle) { return ZORV_Home(handle, -1); }},
        {"relative move with a limit", MoveRelativeId,
         [](std::uint32_t handle) { return ZORV_Move(handle, ZORV_MoveMode_Relative, 100000000, 60000); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        OpenServo servo;
        ASSERT_NO_FATAL_FAILURE(servo.Open());
        CallOnThread move([&] { return each.move(servo.handle); }, [&] { (void)ZORV_Close(servo.handle); });
        ASSERT_TRUE(servo.packets.WaitForSentMessages(each.messageId, 1, CallbackPatience));
        EXPECT_EQ(ZORV_Stop(servo.handle, ZORV_StopMode_Immediate, 10000), ZORV_ResultCode_Success);
        ASSERT_TRUE(move.Returned(CallbackPatience)) << "the move still waits after the stop";
        EXPECT_EQ(move.Result(), ZORV_ResultCode_Fail);
        EXPECT_TRUE(
            servo.simulation.library.events.WaitForEventsContaining("The move stopped before it completed", 1, 60s));
        // A move started after the stop waits for its own completion.
        EXPECT_EQ(ZORV_Move(servo.handle, ZORV_MoveMode_Relative, 10, 10000), ZORV_ResultCode_Success);
    }
}

TEST(WaitsThroughTheCInterface, ExtremeWaitLimitsNeitherOverflowNorHang) {
    OpenServo servo;
    ASSERT_NO_FATAL_FAILURE(servo.Open());
    // Every limit that the clock cannot hold waits without end; every
    // negative one (but -1) does not wait for a reply not yet in.
    const std::vector<std::int64_t> longWaits{INT64_MAX, 9'300'000'000'000, 9'223'372'036'855};
    const std::vector<std::int64_t> negativeWaits{INT64_MIN, -2, -9'300'000'000'000};
    struct Family {
        const char* name;
        std::function<std::uint32_t(std::uint32_t, std::int64_t)> call;
    };
    const std::vector<Family> families{
        {"status request", [](std::uint32_t h, std::int64_t wait) { return ZORV_RequestStatus(h, wait); }},
        {"hardware information",
         [](std::uint32_t h, std::int64_t wait) {
             ZORV_HardwareInfo info{};
             return ZORV_GetHardwareInfo(h, &info, wait);
         }},
        {"parameters",
         [](std::uint32_t h, std::int64_t wait) {
             ZORV_HomeParams params{};
             return ZORV_GetHomeParams(h, &params, wait);
         }},
        {"stop", [](std::uint32_t h, std::int64_t wait) { return ZORV_Stop(h, ZORV_StopMode_Immediate, wait); }},
    };
    for (const Family& family : families) {
        for (const std::int64_t wait : longWaits) {
            SCOPED_TRACE(std::string(family.name) + " waiting " + std::to_string(wait));
            CallOnThread call([&] { return family.call(servo.handle, wait); },
                              [&] { (void)ZORV_Close(servo.handle); });
            ASSERT_TRUE(call.Returned(CallbackPatience));
            EXPECT_EQ(call.Result(), ZORV_ResultCode_Success);
        }
        for (const std::int64_t wait : negativeWaits) {
            SCOPED_TRACE(std::string(family.name) + " waiting " + std::to_string(wait));
            CallOnThread call([&] { return family.call(servo.handle, wait); },
                              [&] { (void)ZORV_Close(servo.handle); });
            ASSERT_TRUE(call.Returned(CallbackPatience));
            EXPECT_THAT(call.Result(), ::testing::AnyOf(ZORV_ResultCode_Success, ZORV_ResultCode_Timeout));
        }
    }
    // The moves take the extremes too; a stop ends the one that waits.
    for (const std::int64_t wait : {INT64_MAX, INT64_MIN}) {
        SCOPED_TRACE(wait);
        CallOnThread home([&] { return ZORV_Home(servo.handle, wait); }, [&] { (void)ZORV_Close(servo.handle); });
        ASSERT_TRUE(servo.packets.WaitForSentMessages(MoveHomeId, wait == INT64_MAX ? 1 : 2, CallbackPatience));
        EXPECT_EQ(ZORV_Stop(servo.handle, ZORV_StopMode_Immediate, 10000), ZORV_ResultCode_Success);
        ASSERT_TRUE(home.Returned(CallbackPatience));
        EXPECT_EQ(home.Result(), wait == INT64_MAX ? ZORV_ResultCode_Fail : ZORV_ResultCode_Timeout);
    }
}

// The application must not overlap shutdown with other calls; when it does,
// every call still returns (having done its work, or with 8) and so does the
// shutdown, over several start-ups in one process.
TEST(ShutdownThroughTheCInterface, CallsOverlappingShutdownReturnAndSoDoesShutdown) {
    Testing::TemporaryHome home;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "None", "logging.interval": 0})"),
                  ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_CreateSimulation(ServoQ5KA), ZORV_ResultCode_Success);
        std::uint32_t handle = 0;
        ASSERT_EQ(ZORV_Open("27000001", "", ZORV_OperatingMode_Default, &handle), ZORV_ResultCode_Success);
        std::atomic<bool> racing{true};
        std::atomic<unsigned> calls{0};
        const auto racer = [&](std::function<std::uint32_t()> call) {
            return std::async(std::launch::async, [&racing, &calls, call] {
                while (racing.load()) {
                    // Whatever it answers (its device may be gone), it
                    // answers, and never with an internal error.
                    EXPECT_NE(call(), ZORV_ResultCode_InternalError);
                    calls.fetch_add(1);
                }
            });
        };
        std::vector<std::future<void>> racers;
        racers.push_back(racer([] {
            std::uint16_t count = 0;
            return ZORV_GetDeviceListItemCount(&count);
        }));
        racers.push_back(racer([handle] { return ZORV_RequestStatus(handle, -1); }));
        racers.push_back(racer([] {
            std::uint32_t other = 0;
            return ZORV_Open("27000001", "", ZORV_OperatingMode_Default, &other);
        }));
        while (calls.load() < 30) {
            std::this_thread::yield();
        }
        auto shutdown = std::async(std::launch::async, [] { return ZORV_Shutdown(); });
        if (shutdown.wait_for(60s) != std::future_status::ready) {
            ADD_FAILURE() << "shutdown hangs";
            std::abort();
        }
        EXPECT_EQ(shutdown.get(), ZORV_ResultCode_Success);
        racing.store(false);
        for (auto& each : racers) {
            if (each.wait_for(60s) != std::future_status::ready) {
                ADD_FAILURE() << "a call overlapping shutdown hangs";
                std::abort();
            }
        }
    }
}

// A logging callback that closes devices while another thread opens them,
// with every line written at once on the thread that logs it.
std::atomic<std::uint32_t> g_handleToClose{0};
std::atomic<unsigned> g_closesFromCallback{0};

void CloseFromLoggingCallback(const char* /*text*/, unsigned /*length*/, unsigned /*userData*/) {
    if (const std::uint32_t handle = g_handleToClose.exchange(0); handle != 0) {
        (void)ZORV_Close(handle);
        g_closesFromCallback.fetch_add(1);
    }
}

TEST(CallbacksThroughTheCInterface, ALoggingCallbackMayCloseADeviceWhileAnotherThreadOpensOne) {
    Testing::OpenedSimulation servo("", 0);
    ASSERT_NO_FATAL_FAILURE(servo.Create(ServoQ5KA));
    ASSERT_EQ(ZORV_RegisterLoggingHandler(&CloseFromLoggingCallback, ZORV_LogLevel_Information,
                                          ZORV_LogCategoryFilter_All, 0),
              ZORV_ResultCode_Success);
    g_closesFromCallback = 0;
    auto race = std::async(std::launch::async, [] {
        std::atomic<bool> opening{true};
        std::thread logger([&] {
            std::uint16_t count = 0;
            while (opening.load()) {
                (void)ZORV_GetDeviceListItemCount(&count);
            }
        });
        for (int round = 0; round < 20; ++round) {
            std::uint32_t handle = 0;
            if (ZORV_Open("27000001", "", ZORV_OperatingMode_Default, &handle) == ZORV_ResultCode_Success) {
                g_handleToClose.store(handle);
            }
        }
        opening.store(false);
        logger.join();
    });
    if (race.wait_for(60s) != std::future_status::ready) {
        ADD_FAILURE() << "deadlock between a logging callback and ZORV_Open";
        std::abort();
    }
    EXPECT_GT(g_closesFromCallback.load(), 0u);
    EXPECT_EQ(ZORV_UnregisterLoggingHandler(&CloseFromLoggingCallback), ZORV_ResultCode_Success);
    const unsigned closes = g_closesFromCallback.load();
    g_handleToClose.store(1);
    std::uint16_t count = 0;
    (void)ZORV_GetDeviceListItemCount(&count);
    EXPECT_EQ(g_closesFromCallback.load(), closes) << "called after its unregistration returned";
    g_handleToClose.store(0);
}

TEST(StatusModeThroughTheCInterface, TwoThreadsChangingTheModeOfOneDeviceTakeTurns) {
    OpenServo servo;
    ASSERT_NO_FATAL_FAILURE(servo.Open());
    const auto changer = [&](ZORV_OperatingMode first, ZORV_OperatingMode second) {
        for (int round = 0; round < 25; ++round) {
            EXPECT_EQ(ZORV_SetStatusMode(servo.handle, first), ZORV_ResultCode_Success);
            EXPECT_EQ(ZORV_SetStatusMode(servo.handle, second), ZORV_ResultCode_Success);
        }
    };
    std::thread other(changer, ZORV_OperatingMode_AutomaticStatusPolling, ZORV_OperatingMode_ManualStatusPolling);
    changer(ZORV_OperatingMode_StatusPushedByController, ZORV_OperatingMode_AutomaticStatusPolling);
    other.join();
    EXPECT_EQ(ZORV_SetStatusMode(servo.handle, ZORV_OperatingMode_ManualStatusPolling), ZORV_ResultCode_Success);
}

std::atomic<std::uint32_t> g_deviceToSwitch{0};
std::atomic<unsigned> g_switchesFromCallback{0};

// On the first packet it is told of, switches the device's status mode: a
// call into the very device whose own mode change raised the callback.
void SwitchModeFromPacketCallback(const unsigned char* /*packet*/, unsigned /*length*/,
                                  ZORV_PacketDirection direction, unsigned /*userData*/) {
    if (direction != ZORV_PacketDirection_Sent) {
        return;
    }
    if (const std::uint32_t handle = g_deviceToSwitch.exchange(0); handle != 0) {
        EXPECT_EQ(ZORV_SetStatusMode(handle, ZORV_OperatingMode_ManualStatusPolling), ZORV_ResultCode_Success);
        g_switchesFromCallback.fetch_add(1);
    }
}

// A callback a call raises on its own thread runs after that call has let
// go of its locks: here the mode change's sent packet, whose callback
// changes the mode of the same device again.
TEST(CallbacksThroughTheCInterface, ACallbackRaisedByACallMayCallIntoItsDevice) {
    OpenServo servo;
    ASSERT_NO_FATAL_FAILURE(servo.Open());
    ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(servo.handle, &SwitchModeFromPacketCallback, 0),
              ZORV_ResultCode_Success);
    g_switchesFromCallback = 0;
    g_deviceToSwitch.store(servo.handle);
    auto change = std::async(std::launch::async, [&] {
        return ZORV_SetStatusMode(servo.handle, ZORV_OperatingMode_StatusPushedByController);
    });
    if (change.wait_for(CallbackPatience) != std::future_status::ready) {
        ADD_FAILURE() << "deadlock between a packet callback and the call that raised it";
        std::abort();
    }
    EXPECT_EQ(change.get(), ZORV_ResultCode_Success);
    EXPECT_EQ(g_switchesFromCallback.load(), 1u);
    EXPECT_EQ(ZORV_UnregisterPacketsTransceivedHandler(servo.handle, &SwitchModeFromPacketCallback),
              ZORV_ResultCode_Success);
}

std::mutex g_settingNamesMutex;
std::vector<std::string> g_settingNames;

void RecordSettingName(const ZORV_Notification* notification, unsigned /*userData*/) {
    if (notification->id != ZORV_NotificationId_SettingChanged || notification->param1 == 0) {
        return;
    }
    const auto* name = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(notification->param1));
    std::lock_guard lock(g_settingNamesMutex);
    g_settingNames.emplace_back(name, strnlen(name, notification->param2));
}

// Setting changes raised inside one call reach the callback after the call
// has let go of its locks, each with the name of its own setting.
TEST(CallbacksThroughTheCInterface, EachSettingChangedInOneCallNamesItsOwnSetting) {
    OpenServo servo;
    ASSERT_NO_FATAL_FAILURE(servo.Open());
    std::vector<char> buffer(64 * 1024);
    std::uint32_t length = 0;
    ASSERT_EQ(ZORV_GetSettingsAsString(servo.handle, buffer.data(), static_cast<std::uint32_t>(buffer.size()),
                                       &length, ZORV_SettingStringFormat_SemiStructured, 0),
              ZORV_ResultCode_Success);
    const std::string text(buffer.data());
    // Two settings of two records, each one step from its present value.
    std::string changes;
    for (const std::string name : {"jog.stepSize", "move.backlashDistance"}) {
        const std::size_t at = text.find(name + "=");
        ASSERT_NE(at, std::string::npos) << name;
        changes += name + "=" + std::to_string(std::stol(text.substr(at + name.size() + 1)) + 1) + "\n";
    }
    {
        std::lock_guard lock(g_settingNamesMutex);
        g_settingNames.clear();
    }
    ASSERT_EQ(ZORV_RegisterNotificationHandler(servo.handle, &RecordSettingName, 0), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_SetSettingsFromString(servo.handle, changes.c_str()), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_UnregisterNotificationHandler(servo.handle, &RecordSettingName), ZORV_ResultCode_Success);
    std::lock_guard lock(g_settingNamesMutex);
    EXPECT_THAT(g_settingNames, ::testing::IsSupersetOf({"jog.stepSize", "move.backlashDistance"}));
    for (const std::string& name : g_settingNames) {
        EXPECT_NE(text.find(name + "="), std::string::npos) << name;
    }
    std::vector<std::string> distinct = g_settingNames;
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "a name given for another's";
}

// The simulated controller pushes its status on its own timer until the
// library shuts down around it (ThreadSanitizer watches the teardown).
TEST(SimulationThroughTheCInterface, ShutdownWhileTheControllerPushesStatus) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Declared first: outlives the pushes.
        CallbackRecorder status;
        OpenServo servo;
        ASSERT_NO_FATAL_FAILURE(servo.Open());
        // The simulation pushes on until the shutdown.
        servo.simulation.LeaveSimulationsToShutdown();
        ASSERT_EQ(ZORV_RegisterNotificationHandler(servo.handle, &CallbackRecorder::OnNotification,
                                                   status.UserData()),
                  ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_SetStatusMode(servo.handle, ZORV_OperatingMode_StatusPushedByController),
                  ZORV_ResultCode_Success);
        EXPECT_TRUE(status.WaitForNotifications(ZORV_NotificationId_StatusItemsChanged, 1, CallbackPatience));
        if (round == 0) {
            // Once the unregistration returns, no further call comes.
            ASSERT_EQ(ZORV_UnregisterNotificationHandler(servo.handle, &CallbackRecorder::OnNotification),
                      ZORV_ResultCode_Success);
            const std::size_t seen = status.Notifications().size();
            ASSERT_EQ(ZORV_RequestStatus(servo.handle, 2000), ZORV_ResultCode_Success);
            EXPECT_EQ(status.Notifications().size(), seen);
        }
    }
}

// Opens, homes with short waits, closes and re-opens the scripted DC servo
// over loopback TCP from several threads, a home cut short by a close among
// them, across several start-ups in one process: every open succeeds, every
// wait ends, and each start-up begins from scratch.
TEST(StressThroughTheCInterface, OpenHomeAndCloseOverLoopbackFromSeveralThreadsAcrossStartups) {
    Testing::LoopbackLink link;
    Testing::ScriptedController servo{link, 0x50};
    Testing::ScriptDcServo(servo);
    // The home is taken and never answered: every home waits out its limit.
    servo.Allow("43 04 01 00 50 01");
    const std::string endpoint = link.Endpoint();
    const auto deadline = std::chrono::steady_clock::now() + 3min;
    for (int startup = 0; startup < 3 && std::chrono::steady_clock::now() < deadline; ++startup) {
        SCOPED_TRACE(startup);
        Testing::StartedLibrary library;
        ASSERT_TRUE(library.IsStarted());

        // A home with a long limit, closed under it.
        std::uint32_t handle = 0;
        ASSERT_EQ(ZORV_Open("27000001", endpoint.c_str(), ZORV_OperatingMode_Default, &handle),
                  ZORV_ResultCode_Success);
        {
            const auto homesSent = [&servo] {
                std::size_t homes = 0;
                for (const auto& request : servo.Requests()) {
                    homes += request.size() >= 2 && request[0] == std::byte{0x43} && request[1] == std::byte{0x04};
                }
                return homes;
            };
            const std::size_t homesBefore = homesSent();
            CallOnThread home([&] { return ZORV_Home(handle, 10000); }, [&] { (void)ZORV_Close(handle); });
            for (int turn = 0; turn < 600 && homesSent() == homesBefore; ++turn) {
                servo.WaitForRequests(servo.Requests().size() + 1, 100ms);
            }
            ASSERT_GT(homesSent(), homesBefore);
            EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
            ASSERT_TRUE(home.Returned(60s)) << "the home outlived its device by seconds";
            EXPECT_EQ(home.Result(), ZORV_ResultCode_TransportClosed);
        }

        std::vector<std::thread> threads;
        for (int thread = 0; thread < 3; ++thread) {
            threads.emplace_back([&endpoint] {
                for (int round = 0; round < 5; ++round) {
                    std::uint32_t own = 0;
                    const std::uint32_t opened =
                        ZORV_Open("27000001", endpoint.c_str(), ZORV_OperatingMode_Default, &own);
                    EXPECT_EQ(opened, ZORV_ResultCode_Success);
                    if (opened != ZORV_ResultCode_Success) {
                        continue;
                    }
                    EXPECT_EQ(ZORV_Home(own, 20), ZORV_ResultCode_Timeout);
                    EXPECT_EQ(ZORV_Close(own), ZORV_ResultCode_Success);
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
    }
    EXPECT_TRUE(servo.Unexpected().empty()) << servo.Describe();
}

}  // namespace
}  // namespace Corvelin::MotionControl
