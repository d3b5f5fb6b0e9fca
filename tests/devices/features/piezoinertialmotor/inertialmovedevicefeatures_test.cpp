// The inertial motor channel's moves together on one module, as a product
// wires them: the bytes each writes, the order of their checks, and which
// completions end their waits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "devices/features/piezoinertialmotor/moveabsolutedevicefeature.h"
#include "devices/features/piezoinertialmotor/moveabsolutetoprogrammedpositiondevicefeature.h"
#include "devices/features/piezoinertialmotor/movejogdevicefeature.h"
#include "devices/features/piezoinertialmotor/moverelativedevicefeature.h"
#include "devices/features/piezoinertialmotor/movestartdevicefeature.h"
#include "devices/features/piezoinertialmotor/movestopdevicefeature.h"
#include "devices/features/piezoinertialmotor/movevelocitydevicefeature.h"
#include "devices/features/piezoinertialmotor/piezoinertialmotorstatusstore.h"
#include "protocol/abandonedwaits.h"
#include "protocol/standardqelcommand.h"
#include "support/fakeconnectedproduct.h"
#include "support/hexbytes.h"
#include "support/notificationrecorder.h"
#include "support/scriptedmodulebed.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {
namespace {

using namespace std::chrono_literals;
using Protocol::Qel::HostControllerProtocol::JogMoveDirection;
using Protocol::Qel::HostControllerProtocol::VelocityMoveDirection;
using Testing::Hex;

// A completion (0x08D6) or stopped (0x08D8) message with one block of
// `channel` at position 0x10.
std::string InertialEndOfMove(const char* id, const char* channel) {
    // The low byte of the message id comes first, so "D6" with the fixed 08 reads as 0x08D6. The
    // length 0E is 14: a channel word, then three 4-byte fields. With `channel` "01" the block
    // begins 01 00 10 00 00 00, which is channel 1 at position 0x10.
    return std::string(id) + " 08 0E 00 81 50 " + channel + " 00 10 00 00 00 00 00 00 00 00 00 00 20";
}

// The seven move features sit on one module and share `store_` and `stage_`, so one pushed message
// can reach several of them at once. The module stays uninitialised until a test calls
// bed_.Initialize(), which lets a test look at the unbound state first.
class InertialMoveFeaturesTest : public ::testing::Test {
protected:
    // A null `setter` is replaced by `store_`, so this helper cannot build a feature that has no
    // status setter. A test that wants one has to construct the feature itself.
    template <typename Feature>
    std::shared_ptr<Feature> Add(IPiezoInertialMotorStatusSetter* setter = nullptr) {
        return bed_.module.Add(std::make_shared<Feature>(FirmwareVersion(), setter == nullptr ? &store_ : setter,
                                                         &stage_, std::make_shared<Protocol::Qel::StandardQelCommand>()));
    }

    using Call = std::function<ResultCode()>;

    // Declared first: the features point at them.
    PiezoInertialMotorStatusStore store_{nullptr, {}};
    // Starts with a stage connected, so tests about waiting need not touch it. Only the test of
    // the checks switches it off and on.
    Testing::FakeConnectedProduct stage_{true};
    // Must stay above the features: members are initialised in the order of declaration, and the
    // initialisers below already call Add, which uses bed_.module.
    Testing::ScriptedModuleBed bed_;
    std::shared_ptr<MoveAbsoluteDeviceFeature> absolute_ = Add<MoveAbsoluteDeviceFeature>();
    std::shared_ptr<MoveAbsoluteToProgrammedPositionDeviceFeature> programmed_ =
        Add<MoveAbsoluteToProgrammedPositionDeviceFeature>();
    std::shared_ptr<MoveRelativeDeviceFeature> relative_ = Add<MoveRelativeDeviceFeature>();
    std::shared_ptr<MoveJogDeviceFeature> jog_ = Add<MoveJogDeviceFeature>();
    std::shared_ptr<MoveVelocityDeviceFeature> velocity_ = Add<MoveVelocityDeviceFeature>();
    std::shared_ptr<MoveStartDeviceFeature> start_ = Add<MoveStartDeviceFeature>();
    std::shared_ptr<MoveStopDeviceFeature> stop_ = Add<MoveStopDeviceFeature>();
};

// Each case is called three times: unbound, bound without a stage, and bound with one. The result
// codes show the order of the checks, and the requests on the controller show which calls got as
// far as writing.
TEST_F(InertialMoveFeaturesTest, EachMoveWritesItsMessageAndMakesItsChecksInItsOrder) {
    struct Case {
        const char* name;
        Call call;
        const char* bytes;
        // Both conditions fail on that first call, so the code tells which check comes first:
        // ConnectedProductNotSet for a move that looks at the stage before the command,
        // NotInitialized for one that looks at the command first.
        ResultCode unbound;  // before the module binds the command
        // False for the two stops, which are written even when no stage is connected.
        bool needsStage;
    };
    // A wait of 0ms returns once the message is written, so no completion has to be scripted.
    // Numbers travel low byte first: 1000 is 0x3E8 and goes out as E8 03 00 00, and -2 goes out as
    // FE FF FF FF. The two stop rows expect the same bytes for both modes.
    const std::vector<Case> cases = {
        {"absolute", [&] { return absolute_->MoveAbsolute(1000, 0ms); }, "D4 08 06 00 D0 01 01 00 E8 03 00 00",
         ResultCode::NotInitialized, true},
        {"absolute to programmed", [&] { return programmed_->MoveAbsoluteToProgrammedPosition(0ms); },
         "D4 08 01 00 50 01", ResultCode::ConnectedProductNotSet, true},
        {"relative", [&] { return relative_->MoveRelative(-2, 0ms); }, "D3 08 06 00 D0 01 01 00 FE FF FF FF",
         ResultCode::NotInitialized, true},
        {"relative by programmed", [&] { return relative_->MoveRelativeByProgrammedDistance(0ms); },
         "D3 08 01 00 50 01", ResultCode::NotInitialized, true},
        {"jog reverse", [&] { return jog_->MoveJog(JogMoveDirection::Reverse, 0ms); }, "D9 08 01 02 50 01",
         ResultCode::ConnectedProductNotSet, true},
        {"velocity forward", [&] { return velocity_->MoveVelocity(VelocityMoveDirection::Forward); },
         "D5 08 01 01 50 01", ResultCode::NotInitialized, true},
        {"start", [&] { return start_->MoveAbsoluteToProgrammedPosition(0ms); }, "00 21 01 01 50 01",
         ResultCode::ConnectedProductNotSet, true},
        {"stop immediate", [&] { return stop_->MoveStop(MoveStopMode::Immediate, 0ms); }, "D7 08 01 00 50 01",
         ResultCode::NotInitialized, false},
        {"stop profiled", [&] { return stop_->MoveStop(MoveStopMode::Profiled, 0ms); }, "D7 08 01 00 50 01",
         ResultCode::NotInitialized, false},
    };
    // Unbound and without a stage: the first check decides.
    stage_.Set(false);
    // Nothing is expected on the controller here. A write made by an unbound call would show up in
    // the request count at the end of the test.
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.unbound) << c.name;
    }
    bed_.Initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage_.Set(false);
        // Without a stage only a stop reaches the controller, so only a stop gets an expectation
        // before this call. For the others the call must end at the stage check.
        if (!c.needsStage) {
            bed_.controller.Expect(c.bytes);
        }
        EXPECT_EQ(c.call(), c.needsStage ? ResultCode::ConnectedProductNotSet : ResultCode::Success);
        stage_.Set(true);
        bed_.controller.Expect(c.bytes);
        EXPECT_EQ(c.call(), ResultCode::Success);
        EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
    }
    // Nine cases with a stage and two stops without one make 11 requests. The exact total also
    // proves that neither the unbound calls nor the seven refused ones wrote anything.
    EXPECT_EQ(bed_.controller.Requests().size(), cases.size() + 2);  // the stops without a stage as well
}

TEST_F(InertialMoveFeaturesTest, OnlyTheOwnChannelsCompletionEndsAWaitingMoveAndItsBlockIsStoredOnce) {
    Testing::NotificationRecorder notifications;
    store_.RegisterNotificationConsumer(&notifications);
    bed_.Initialize();
    bed_.controller.Allow("D4 08 06 00 D0 01 01 00 E8 03 00 00");
    // A wait of -1ms has no limit, so the call blocks until a message ends it and has to run on a
    // thread of its own.
    auto move = std::async(std::launch::async, [&] { return absolute_->MoveAbsolute(1000, -1ms); });
    // The request must be out before messages are pushed; otherwise the first ones could arrive
    // before there is a move for them to end.
    ASSERT_TRUE(bed_.controller.WaitForRequests(1, 60s));

    bed_.controller.Push(Hex(InertialEndOfMove("D6", "02")));
    // Another channel's stop ends nothing either.
    bed_.controller.Push(Hex(InertialEndOfMove("D8", "02")));
    // Both messages for channel 2 have to be written before the next check, or the move would
    // still be waiting merely because nothing had arrived yet.
    ASSERT_TRUE(bed_.controller.WaitForWritten(2, 60s));
    EXPECT_EQ(move.wait_for(100ms), std::future_status::timeout);

    bed_.controller.Push(Hex(InertialEndOfMove("D6", "01")));
    // The 60s is only a ceiling for a failing run. A passing run goes on as soon as the completion
    // is handled.
    ASSERT_EQ(move.wait_for(60s), std::future_status::ready);
    EXPECT_EQ(move.get(), ResultCode::Success);
    // Every feature of the key stored the same completion block, which
    // changed the store once.
    EXPECT_EQ(notifications.Ids(), (std::vector<ZORV_NotificationId>{73}));
    // The warning belongs to moves ended by a stop. Neither the completion nor channel 2's stop
    // may produce it.
    EXPECT_EQ(bed_.log->Count("The move stopped before it completed"), 0u);
    // The recorder is a local and is destroyed before the fixture's store, so the store must let
    // go of it here.
    store_.UnregisterNotificationConsumer(&notifications);
}

// One stop message ends a wait that only a completion would otherwise end, and the move returns
// Fail. The velocity move is absent because its call takes no wait time.
TEST_F(InertialMoveFeaturesTest, AStopReportedForTheOwnChannelEndsEveryWaitingMoveWith5AndAWarning) {
    struct Case {
        const char* name;
        Call call;
        const char* bytes;
    };
    const std::vector<Case> cases = {
        {"absolute", [&] { return absolute_->MoveAbsolute(1000, -1ms); }, "D4 08 06 00 D0 01 01 00 E8 03 00 00"},
        {"absolute to programmed", [&] { return programmed_->MoveAbsoluteToProgrammedPosition(-1ms); },
         "D4 08 01 00 50 01"},
        {"relative", [&] { return relative_->MoveRelative(-2, -1ms); }, "D3 08 06 00 D0 01 01 00 FE FF FF FF"},
        {"relative by programmed", [&] { return relative_->MoveRelativeByProgrammedDistance(-1ms); },
         "D3 08 01 00 50 01"},
        {"jog reverse", [&] { return jog_->MoveJog(JogMoveDirection::Reverse, -1ms); }, "D9 08 01 02 50 01"},
        {"start", [&] { return start_->MoveAbsoluteToProgrammedPosition(-1ms); }, "00 21 01 01 50 01"},
    };
    bed_.Initialize();
    // The log and the controller keep counting over the whole loop, so these two counters do as
    // well. Each case adds one warning and two pushed messages: the first waits for written
    // message 1, the second for message 3.
    std::size_t warnings = 0;
    std::size_t pushed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the move starts, so that the wait below is for this case's request and not
        // satisfied by those of earlier cases.
        const std::size_t sent = bed_.controller.Requests().size();
        bed_.controller.Allow(c.bytes);
        auto move = std::async(std::launch::async, c.call);
        ASSERT_TRUE(bed_.controller.WaitForRequests(sent + 1, 60s));
        // The stop of another channel ends nothing; the own channel's does.
        bed_.controller.Push(Hex(InertialEndOfMove("D8", "02")));
        ASSERT_TRUE(bed_.controller.WaitForWritten(++pushed, 60s));
        EXPECT_EQ(move.wait_for(100ms), std::future_status::timeout);
        bed_.controller.Push(Hex(InertialEndOfMove("D8", "01")));
        ++pushed;
        // The future of std::async blocks in its destructor until the task ends. Leaving through
        // FAIL while the move still waits without limit would hang the run, so the wait is broken
        // first.
        if (move.wait_for(60s) != std::future_status::ready) {
            // The module's waits abandoned, so that the failure ends.
            Protocol::Qel::AbandonedWaits::Abandon(static_cast<IGetRemoteAddress*>(&bed_.module), &bed_);
            move.wait();
            // Has to come before FAIL, which returns from the test at once.
            Protocol::Qel::AbandonedWaits::Forget(&bed_);
            FAIL() << "the move still waits after its channel stopped";
        }
        EXPECT_EQ(move.get(), ResultCode::Fail);
        // The expected count rises with each case, so a warning left by an earlier case cannot
        // satisfy this one.
        EXPECT_TRUE(bed_.log->WaitFor("The move stopped before it completed", 60s, ++warnings));
    }
    const auto entries = bed_.log->Entries();
    for (const auto& entry : entries) {
        if (entry.text == "The move stopped before it completed") {
            EXPECT_EQ(entry.level, Logging::LogLevel::Warning);
        }
    }
    // A move sent after the stop waits for its own completion.
    bed_.controller.Expect("D9 08 01 01 50 01").Reply(InertialEndOfMove("D6", "01"));
    // The limit is finite here: a stop still remembered from the loop would give Fail, and a lost
    // completion would end the call after five seconds instead of hanging.
    EXPECT_EQ(jog_->MoveJog(JogMoveDirection::Forward, 5000ms), ResultCode::Success);
}

TEST_F(InertialMoveFeaturesTest, AMoveWithoutAStatusSetterStillEndsOnItsCompletion) {
    // Built by hand because Add would put `store_` in place of the null setter. The second null
    // leaves out the stage query as well, so this jog has neither of its two collaborators.
    auto alone = bed_.module.Add(std::make_shared<MoveJogDeviceFeature>(
        FirmwareVersion(), nullptr, nullptr, std::make_shared<Protocol::Qel::StandardQelCommand>()));
    bed_.Initialize();
    // Without a stage query no stage is asked for.
    bed_.controller.Expect("D9 08 01 01 50 01").Reply(InertialEndOfMove("D6", "01"));
    EXPECT_EQ(alone->MoveJog(JogMoveDirection::Forward, 5000ms), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

// Both messages are bare six-byte headers without a channel block. The two texts differ only in
// the message name, so a handler that logged under the other's name would leave one of the waits
// unsatisfied.
TEST_F(InertialMoveFeaturesTest, CompletionsOfTheWrongSizeAreLoggedWithTheirOwnNames) {
    bed_.Initialize();
    bed_.controller.Push(Hex("D6 08 00 00 01 50"));
    bed_.controller.Push(Hex("D8 08 00 00 01 50"));
    EXPECT_TRUE(bed_.log->WaitFor("Received HCMSG_PZMOT_MOVE_COMPLETED packet with unexpected size (6 bytes, "
                                  "expected at least 6). The packet was ignored.",
                                  60s, 5));  // the five features that take completions
    EXPECT_TRUE(bed_.log->WaitFor("Received HCMSG_PZMOT_MOVE_STOPPED packet with unexpected size (6 bytes, "
                                  "expected at least 6). The packet was ignored.",
                                  60s));
}

// No completion or stop is ever sent here. Abandoning the module's waits is the only thing that
// can end the jog, and it must come back as TransportClosed rather than as Fail.
TEST_F(InertialMoveFeaturesTest, AWaitWithoutLimitEndsWith16WhenTheModuleGoes) {
    bed_.Initialize();
    bed_.controller.Allow("D9 08 01 01 50 01");
    auto jog = std::async(std::launch::async, [&] { return jog_->MoveJog(JogMoveDirection::Forward, -1ms); });
    ASSERT_TRUE(bed_.controller.WaitForRequests(1, 60s));
    // The owner is identified by address. A base part may lie at a different address than the
    // whole object, so the module is converted to IGetRemoteAddress before it becomes a plain
    // pointer.
    const void* owner = static_cast<IGetRemoteAddress*>(&bed_.module);
    Protocol::Qel::AbandonedWaits::Abandon(owner, &bed_);
    ASSERT_EQ(jog.wait_for(60s), std::future_status::ready);
    EXPECT_EQ(jog.get(), ResultCode::TransportClosed);
    // Uses the same second argument as Abandon, which pairs the two calls and takes the entry back
    // before the bed is destroyed.
    Protocol::Qel::AbandonedWaits::Forget(&bed_);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
