// Requests made through the C interface while a device's connection is down
// or recovering: a scripted DC servo behind a loopback TCP listener or a
// pseudo-terminal, its connection dropped again and again while one thread
// asks for the hardware information (a header-only request) and another
// sets and reads back the velocity parameters (a data message, then a
// header-only request). Each call gives the transport's failure, never an
// internal fault, and calls succeed again once the stream has reopened.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/scriptedcontroller.h"
#include "support/scripteddcservo.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;

constexpr int Drops = 6;
// A reply lost with the connection ends its wait with 16 at once; a wait
// that runs out instead shows up as 4, which no call may give.
constexpr std::int64_t RequestWait = 2000;
// A reopen that misses the link's return waits out one retry interval
// (2.5 s) of the stream's recovery.
constexpr auto RecoveryPatience = 60s;
constexpr auto AnswerPatience = 60s;

// The results of one kind of call, counted per code.
class Results {
public:
    void Add(ZORV_ResultCode code) {
        std::lock_guard lock(mutex_);
        ++counts_[code];
        changed_.notify_all();
    }

    std::size_t Of(ZORV_ResultCode code) const {
        std::lock_guard lock(mutex_);
        const auto found = counts_.find(code);
        return found == counts_.end() ? 0 : found->second;
    }

    // Waits until more than `before` calls have succeeded.
    bool WaitForSuccessesBeyond(std::size_t before, std::chrono::milliseconds timeout) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] {
            const auto found = counts_.find(ZORV_ResultCode_Success);
            return found != counts_.end() && found->second > before;
        });
    }

    // Calls that gave a code other than 0, 15, 16 or 19.
    std::size_t Unexplained() const {
        std::lock_guard lock(mutex_);
        std::size_t count = 0;
        for (const auto& [code, calls] : counts_) {
            if (code != ZORV_ResultCode_Success && code != ZORV_ResultCode_TransportError &&
                code != ZORV_ResultCode_TransportClosed && code != ZORV_ResultCode_NotInitialized) {
                count += calls;
            }
        }
        return count;
    }
    // Calls that gave 15 or 16.
    std::size_t TransportFailures() const {
        return Of(ZORV_ResultCode_TransportError) + Of(ZORV_ResultCode_TransportClosed);
    }

    std::string Describe() const {
        std::lock_guard lock(mutex_);
        std::ostringstream text;
        for (const auto& [code, calls] : counts_) {
            text << " code " << code << ": " << calls << " calls;";
        }
        return text.str();
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<ZORV_ResultCode, std::size_t> counts_;
};

// The two callers, stopped and joined however the test ends.
class Callers {
public:
    explicit Callers(std::uint32_t device) {
        asking_ = std::thread([this, device] {
            ZORV_HardwareInfo info{};
            while (!stop_.load()) {
                headerOnly.Add(ZORV_GetHardwareInfo(device, &info, RequestWait));
            }
        });
        setting_ = std::thread([this, device] {
            const ZORV_VelocityParams velocity{0, 100, 1000};
            ZORV_VelocityParams read{};
            while (!stop_.load()) {
                withData.Add(ZORV_SetVelocityParams(device, &velocity));
                readBack.Add(ZORV_GetVelocityParams(device, &read, RequestWait));
            }
        });
    }
    ~Callers() { Stop(); }

    Callers(const Callers&) = delete;
    Callers& operator=(const Callers&) = delete;

    void Stop() {
        stop_.store(true);
        if (asking_.joinable()) {
            asking_.join();
        }
        if (setting_.joinable()) {
            setting_.join();
        }
    }

    Results headerOnly;
    Results withData;
    Results readBack;

private:
    std::atomic<bool> stop_{false};
    std::thread asking_;
    std::thread setting_;
};

struct DroppedWire {
    const char* name;
    bool pseudoTerminal;
};

void PrintTo(const DroppedWire& wire, std::ostream* out) { *out << wire.name; }

class RequestsWhileStreamDownTest : public ::testing::TestWithParam<DroppedWire> {
protected:
    RequestsWhileStreamDownTest() {
        if (GetParam().pseudoTerminal) {
            auto terminal = std::make_unique<Testing::PseudoTerminalLink>();
            available_ = terminal->IsAvailable();
            connections_ = terminal->GetPortPath();
            terminal_ = terminal.get();
            link_ = std::move(terminal);
        } else {
            auto loopback = std::make_unique<Testing::LoopbackLink>();
            connections_ = loopback->Endpoint();
            loopback_ = loopback.get();
            link_ = std::move(loopback);
        }
        controller_ = std::make_unique<Testing::ScriptedController>(*link_, 0x50);
        // The velocity set: channel word and three 32-bit values, taken.
        controller_->Allow("13 04 0E 00 D0 01 ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ??");
        // Answers the connect sequence each time it comes.
        Testing::ScriptDcServo(*controller_);
    }
    ~RequestsWhileStreamDownTest() override {
        controller_.reset();
        link_.reset();
    }

    // The far end goes away and comes back at once: the connection is reset
    // or closed (the listener stays), the pseudo-terminal is closed and a
    // new one opened in its place.
    bool Drop(int drop) {
        if (terminal_ != nullptr) {
            return terminal_->Replace();
        }
        if (drop % 2 == 0) {
            loopback_->Controller().ResetConnections();
        } else {
            loopback_->Controller().CloseConnections();
        }
        return true;
    }

    bool available_ = true;
    std::string connections_;
    std::unique_ptr<Testing::FramingScriptedLink> link_;
    Testing::PseudoTerminalLink* terminal_ = nullptr;
    Testing::LoopbackLink* loopback_ = nullptr;
    std::unique_ptr<Testing::ScriptedController> controller_;
};

TEST_P(RequestsWhileStreamDownTest, GiveTheTransportsFailureNeverAnInternalFaultAndSucceedAfterEachRecovery) {
    if (!available_) {
        GTEST_SKIP() << "no pseudo-terminal link could be made";
    }
    // Outlives the library: a notification may still be on its way as it
    // shuts down.
    Testing::CallbackRecorder stream;
    Testing::StartedLibrary library(connections_);
    ASSERT_TRUE(library.IsStarted());
    std::uint32_t device = 0;
    ASSERT_EQ(ZORV_Open("27000001", "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterNotificationHandler(device, &Testing::CallbackRecorder::OnNotification, stream.UserData()),
              ZORV_ResultCode_Success);

    Callers callers(device);
    for (int drop = 0; drop < Drops; ++drop) {
        SCOPED_TRACE("drop " + std::to_string(drop + 1));
        ASSERT_TRUE(Drop(drop));
        const auto reopens = static_cast<std::size_t>(drop + 1);
        ASSERT_TRUE(stream.WaitForNotifications(ZORV_NotificationId_DataStreamOpened, reopens, RecoveryPatience));
        // Counted after the reopen: the next successes of each caller are
        // answers on the new connection.
        const std::size_t asked = callers.headerOnly.Of(ZORV_ResultCode_Success);
        const std::size_t set = callers.withData.Of(ZORV_ResultCode_Success);
        const std::size_t read = callers.readBack.Of(ZORV_ResultCode_Success);
        ASSERT_TRUE(callers.headerOnly.WaitForSuccessesBeyond(asked, AnswerPatience));
        ASSERT_TRUE(callers.withData.WaitForSuccessesBeyond(set, AnswerPatience));
        ASSERT_TRUE(callers.readBack.WaitForSuccessesBeyond(read, AnswerPatience));
    }
    callers.Stop();
    // Once per drop: a write that failed on the old port or connection does
    // not take down the new one, even where it got the same descriptor.
    EXPECT_EQ(stream.NotificationCount(ZORV_NotificationId_DataStreamError), static_cast<std::size_t>(Drops));

    for (const auto& [name, results] : {std::pair<const char*, const Results*>{"hardware info", &callers.headerOnly},
                                        {"velocity set", &callers.withData},
                                        {"velocity read", &callers.readBack}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(results->Of(ZORV_ResultCode_InternalError), 0u) << results->Describe();
        EXPECT_EQ(results->Unexplained(), 0u) << results->Describe();
    }
    // Else the calls never met the stream down, and nothing was shown.
    EXPECT_GT(callers.headerOnly.TransportFailures() + callers.readBack.TransportFailures(), 0u)
        << callers.headerOnly.Describe() << callers.readBack.Describe();
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
}

INSTANTIATE_TEST_SUITE_P(Wires, RequestsWhileStreamDownTest,
                         ::testing::Values(DroppedWire{"LoopbackTcp", false}, DroppedWire{"PseudoTerminal", true}),
                         [](const ::testing::TestParamInfo<DroppedWire>& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace Corvelin::MotionControl
