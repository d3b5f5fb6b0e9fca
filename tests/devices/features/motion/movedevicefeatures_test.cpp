// The move features together on one module, as a product wires them: the
// bytes each move writes, the checks that refuse a move, and how the
// completions end the waits of the features that share their key.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/motion/endofmovemessagesdevicefeature.h"
#include "devices/features/motion/moveabsolutedevicefeature.h"
#include "devices/features/motion/moveabsolutetoprogrammedpositiondevicefeature.h"
#include "devices/features/motion/movehomedevicefeature.h"
#include "devices/features/motion/movejogdevicefeature.h"
#include "devices/features/motion/moverelativedevicefeature.h"
#include "devices/features/motion/movestopdevicefeature.h"
#include "devices/features/motion/movevelocitydevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/fakecalibration.h"
#include "support/fakeconnectedproduct.h"
#include "support/fakestatussetter.h"
#include "support/hexbytes.h"
#include "support/scriptedmodulebed.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Protocol::Qel::HostControllerProtocol::JogMoveDirection;
using Protocol::Qel::HostControllerProtocol::VelocityMoveDirection;
using Testing::Bytes;
using Testing::ToHex;

constexpr std::uint16_t CompletedId = 0x0464;
constexpr std::uint16_t StoppedId = 0x0466;

// A completion or stopped message with one 12-byte status block.
Bytes EndOfMove(std::uint16_t id, std::uint16_t channel, std::int32_t position) {
    Bytes packet;
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, id);
    // 14 bytes of data: 2 for the channel word, 4 for the position and 8 of filler.
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, 14);
    packet.push_back(std::byte{0x81});
    packet.push_back(std::byte{0x50});
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, channel);
    Utilities::ByteUtilities::AppendLittleEndianInt32(packet, position);
    packet.insert(packet.end(), 8, std::byte{0x5A});
    return packet;
}

// The record begins after the channel word, so the position is at offset 0.
std::int32_t PositionOf(const Bytes& record) { return Utilities::ByteUtilities::ReadLittleEndianInt32(0, record); }

// The features sit on one module, so a single end-of-move message reaches each one that listens
// for it. The fixture leaves Initialize to the tests, because one of them needs the features
// unbound and another changes the channel first.
class MoveDeviceFeaturesTest : public ::testing::Test {
protected:
    using Call = std::function<ResultCode()>;
    struct NamedCall {
        const char* name;
        Call call;
    };

    // Puts the feature's own arguments between the firmware version and a new command. It
    // therefore fits only constructors that take the command last; those with the calibration
    // after it are built by hand below.
    template <typename Feature, typename... Args>
    std::shared_ptr<Feature> Add(Args... args) {
        return bed_.module.Add(
            std::make_shared<Feature>(FirmwareVersion(), args..., std::make_shared<Protocol::Qel::StandardQelCommand>()));
    }

    // Every move operation, started without waiting.
    std::vector<NamedCall> Moves() {
        // The stop is not in the list, because it needs no stage and would not be refused along
        // with the others. A wait of 0 ms returns once the message is sent; the velocity move
        // takes no wait at all.
        return {
            {"home", [this] { return home_->MoveHome(0ms); }},
            {"absolute", [this] { return absolute_->MoveAbsolute(7, 0ms); }},
            {"absolute to programmed", [this] { return programmed_->MoveAbsoluteToProgrammedPosition(0ms); }},
            {"relative", [this] { return relative_->MoveRelative(7, 0ms); }},
            {"relative by programmed", [this] { return relative_->MoveRelativeByProgrammedDistance(0ms); }},
            {"jog", [this] { return jog_->MoveJog(JogMoveDirection::Forward, 0ms); }},
            {"velocity", [this] { return velocity_->MoveVelocity(VelocityMoveDirection::Forward); }},
        };
    }

    // Declared first: the features point at them, and the bed's module owns
    // the features.
    Testing::FakeStatusSetter store_{12};
    // A stage is connected from the start, so the moves are not refused until a test removes it.
    Testing::FakeConnectedProduct stage_{true};
    // Starts inactive with an offset of 1000, so positions pass unchanged until a test switches it
    // on.
    Testing::FakeCalibration calibration_{1000, false};
    Testing::ScriptedModuleBed bed_;

    // The device's calibration reaches every completion-driven move, so that
    // all report the same position.
    std::shared_ptr<MoveHomeDeviceFeature> home_ = Add<MoveHomeDeviceFeature>(&stage_);
    std::shared_ptr<MoveAbsoluteDeviceFeature> absolute_ =
        Add<MoveAbsoluteDeviceFeature>(&store_, &stage_, &calibration_);
    std::shared_ptr<MoveAbsoluteToProgrammedPositionDeviceFeature> programmed_ =
        bed_.module.Add(std::make_shared<MoveAbsoluteToProgrammedPositionDeviceFeature>(
            FirmwareVersion(), &store_, &stage_, std::make_shared<Protocol::Qel::StandardQelCommand>(),
            &calibration_));
    std::shared_ptr<MoveRelativeDeviceFeature> relative_ = bed_.module.Add(std::make_shared<MoveRelativeDeviceFeature>(
        FirmwareVersion(), &store_, &stage_, std::make_shared<Protocol::Qel::StandardQelCommand>(), &calibration_));
    std::shared_ptr<MoveJogDeviceFeature> jog_ = bed_.module.Add(std::make_shared<MoveJogDeviceFeature>(
        FirmwareVersion(), &store_, &stage_, std::make_shared<Protocol::Qel::StandardQelCommand>(), &calibration_));
    std::shared_ptr<MoveVelocityDeviceFeature> velocity_ = Add<MoveVelocityDeviceFeature>(&stage_);
    // Takes no stage, unlike the moves, which is why a stop can be sent when no stage is
    // connected.
    std::shared_ptr<MoveStopDeviceFeature> stop_ = bed_.module.Add(std::make_shared<MoveStopDeviceFeature>(
        FirmwareVersion(), &store_, std::make_shared<Protocol::Qel::StandardQelCommand>(), &calibration_));
    std::shared_ptr<EndOfMoveMessagesDeviceFeature> endOfMove_ = Add<EndOfMoveMessagesDeviceFeature>();
};

TEST_F(MoveDeviceFeaturesTest, EachMoveWritesItsMessage) {
    bed_.Initialize();
    struct Case {
        const char* name;
        Call call;
        const char* bytes;
    };
    // Six-byte messages carry the channel in the third byte and a direction or mode in the fourth.
    // Messages with a value set the data flag (D0) instead and append the channel word and the
    // value, low byte first, so -2 ends in FE FF FF FF. Absolute and relative moves use one id for
    // both forms.
    const std::vector<Case> cases = {
        {"home", [&] { return home_->MoveHome(0ms); }, "43 04 01 00 50 01"},
        {"absolute", [&] { return absolute_->MoveAbsolute(0x12345678, 0ms); }, "53 04 06 00 D0 01 01 00 78 56 34 12"},
        {"absolute, negative", [&] { return absolute_->MoveAbsolute(-1, 0ms); }, "53 04 06 00 D0 01 01 00 FF FF FF FF"},
        {"absolute to programmed", [&] { return programmed_->MoveAbsoluteToProgrammedPosition(0ms); },
         "53 04 01 00 50 01"},
        {"relative, negative", [&] { return relative_->MoveRelative(-2, 0ms); },
         "48 04 06 00 D0 01 01 00 FE FF FF FF"},
        {"relative by programmed", [&] { return relative_->MoveRelativeByProgrammedDistance(0ms); },
         "48 04 01 00 50 01"},
        {"jog forward", [&] { return jog_->MoveJog(JogMoveDirection::Forward, 0ms); }, "6A 04 01 01 50 01"},
        {"jog reverse", [&] { return jog_->MoveJog(JogMoveDirection::Reverse, 0ms); }, "6A 04 01 02 50 01"},
        {"velocity forward", [&] { return velocity_->MoveVelocity(VelocityMoveDirection::Forward); },
         "57 04 01 01 50 01"},
        {"velocity reverse", [&] { return velocity_->MoveVelocity(VelocityMoveDirection::Reverse); },
         "57 04 01 02 50 01"},
        {"stop immediate", [&] { return stop_->MoveStop(MoveStopMode::Immediate, 0ms); }, "65 04 01 01 50 01"},
        {"stop profiled", [&] { return stop_->MoveStop(MoveStopMode::Profiled, 0ms); }, "65 04 01 02 50 01"},
        {"stop, mode sent unchecked", [&] { return stop_->MoveStop(static_cast<MoveStopMode>(7), 0ms); },
         "65 04 01 07 50 01"},
        {"end-of-move messages on",
         [&] { return endOfMove_->SetEndOfMoveMessagesMode(ZORV_EndOfMoveMessagesMode_Enabled); },
         "6C 04 01 00 50 01"},
        {"end-of-move messages off",
         [&] { return endOfMove_->SetEndOfMoveMessagesMode(ZORV_EndOfMoveMessagesMode_Disabled); },
         "6B 04 01 00 50 01"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The requests pile up over the cases, so the count is taken before each call to prove
        // that it adds exactly one message.
        const std::size_t before = bed_.controller.Requests().size();

        EXPECT_EQ(testCase.call(), ResultCode::Success);

        const auto requests = bed_.controller.Requests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(ToHex(requests.back()), testCase.bytes);
    }
}

// The refusal has to come before anything is written, so the controller must have seen no request
// after the whole list. A stop is still sent, since a moving device must be stoppable in this
// state too.
TEST_F(MoveDeviceFeaturesTest, WithoutAStageEveryMoveButTheStopIsRefusedUnsent) {
    bed_.Initialize();
    stage_.Set(false);

    for (const NamedCall& move : Moves()) {
        SCOPED_TRACE(move.name);
        EXPECT_EQ(move.call(), ResultCode::ConnectedProductNotSet);
    }
    EXPECT_TRUE(bed_.controller.Requests().empty());

    EXPECT_EQ(stop_->MoveStop(MoveStopMode::Immediate, 0ms), ResultCode::Success);
    EXPECT_EQ(bed_.controller.Requests().size(), 1U);
}

// Initialize is deliberately left out. The stage is set, so the result comes from the unbound
// commands and not from the stage check.
TEST_F(MoveDeviceFeaturesTest, BeforeTheModuleBindsThemEveryMoveGives19) {
    auto calls = Moves();
    calls.push_back({"stop", [this] { return stop_->MoveStop(MoveStopMode::Immediate, 0ms); }});
    calls.push_back({"end-of-move messages",
                     [this] { return endOfMove_->SetEndOfMoveMessagesMode(ZORV_EndOfMoveMessagesMode_Enabled); }});
    for (const NamedCall& call : calls) {
        SCOPED_TRACE(call.name);
        EXPECT_EQ(call.call(), ResultCode::NotInitialized);
    }
}

TEST_F(MoveDeviceFeaturesTest, WithoutAChannelHeaderMovesSendChannelZeroAndDataMovesGive5) {
    // The channel is taken away before Initialize, so the features are bound without one.
    bed_.module.SetRemoteChannel(std::nullopt);
    bed_.Initialize();

    // A message with data would need a channel word, so without a channel these moves fail unsent.
    // The header-only moves below still go out, with 00 in the channel byte.
    EXPECT_EQ(absolute_->MoveAbsolute(7, 0ms), ResultCode::Fail);
    EXPECT_EQ(relative_->MoveRelative(7, 0ms), ResultCode::Fail);
    EXPECT_TRUE(bed_.controller.Requests().empty());

    EXPECT_EQ(home_->MoveHome(0ms), ResultCode::Success);
    EXPECT_EQ(jog_->MoveJog(JogMoveDirection::Reverse, 0ms), ResultCode::Success);
    const auto requests = bed_.controller.Requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(ToHex(requests[0]), "43 04 00 00 50 01");
    EXPECT_EQ(ToHex(requests[1]), "6A 04 00 02 50 01");
}

TEST_F(MoveDeviceFeaturesTest, AnActiveCalibrationMovesTheAbsoluteTargetOnly) {
    bed_.Initialize();
    calibration_.SetActive(true);

    // 500 + 1000 = 1500 = 0x05DC; a distance is never calibrated.
    EXPECT_EQ(absolute_->MoveAbsolute(500, 0ms), ResultCode::Success);
    EXPECT_EQ(relative_->MoveRelative(500, 0ms), ResultCode::Success);
    // An absolute move that cannot be converted returns the calibration's own code and sends
    // nothing, which is why only two requests are counted below.
    calibration_.SetFailure(ResultCode::NotInitialized);
    EXPECT_EQ(absolute_->MoveAbsolute(500, 0ms), ResultCode::NotInitialized);

    const auto requests = bed_.controller.Requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(ToHex(requests[0]), "53 04 06 00 D0 01 01 00 DC 05 00 00");
    // The distance goes out as given: 500 = 0x01F4.
    EXPECT_EQ(ToHex(requests[1]), "48 04 06 00 D0 01 01 00 F4 01 00 00");
}

TEST_F(MoveDeviceFeaturesTest, EveryCompletionReportsTheCalibratedPosition) {
    bed_.Initialize();
    calibration_.SetActive(true);
    // The controller's positions include the calibration's 1000, so 1500 must be reported as 500,
    // and the stop's 2500 as 1500.
    bed_.controller.Expect("6A 04 01 01 50 01").Reply(EndOfMove(CompletedId, 1, 1500));
    bed_.controller.Expect("65 04 01 01 50 01").Reply(EndOfMove(StoppedId, 1, 2500));

    EXPECT_EQ(jog_->MoveJog(JogMoveDirection::Forward, 1000ms), ResultCode::Success);
    EXPECT_EQ(stop_->MoveStop(MoveStopMode::Immediate, 1000ms), ResultCode::Success);

    // Four features take the completion, one the stopped message.
    const auto calls = store_.Calls();
    // The four are the absolute, programmed, relative and jog moves: each handles the completion
    // whether or not it started the move. The stopped message reaches the store only through the
    // stop feature, so the total is 4 + 1.
    ASSERT_EQ(calls.size(), 5U);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(PositionOf(calls[i]), 500);
    }
    EXPECT_EQ(PositionOf(calls[4]), 1500);
}

TEST_F(MoveDeviceFeaturesTest, OneCompletionEndsTheWaitsOfTwoThreadsOnDifferentFeatures) {
    bed_.Initialize();
    // The two threads may send in either order, so the messages are allowed and not expected in
    // sequence. 100 is 0x64 and 200 is 0xC8.
    bed_.controller.Allow("53 04 06 00 D0 01 01 00 64 00 00 00");
    bed_.controller.Allow("48 04 06 00 D0 01 01 00 C8 00 00 00");

    auto absolute = std::async(std::launch::async, [&] { return absolute_->MoveAbsolute(100, 10000ms); });
    auto relative = std::async(std::launch::async, [&] { return relative_->MoveRelative(200, 10000ms); });
    // Both moves must have been sent before a completion is pushed, or it could arrive before
    // there is a wait to end.
    ASSERT_TRUE(bed_.controller.WaitForRequests(2, 60s));

    // Another channel's completion ends nothing.
    bed_.controller.Push(EndOfMove(CompletedId, 2, 42));
    // Without this wait the checks below could pass merely because the message had not been
    // written yet.
    ASSERT_TRUE(bed_.controller.WaitForWritten(1, 60s));
    EXPECT_EQ(absolute.wait_for(0ms), std::future_status::timeout);
    EXPECT_EQ(relative.wait_for(0ms), std::future_status::timeout);

    bed_.controller.Push(EndOfMove(CompletedId, 1, 300));
    // The bounded wait comes first because get() alone would block without a limit if a move never
    // ended.
    ASSERT_EQ(absolute.wait_for(60s), std::future_status::ready);
    ASSERT_EQ(relative.wait_for(60s), std::future_status::ready);
    EXPECT_EQ(absolute.get(), ResultCode::Success);
    EXPECT_EQ(relative.get(), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.Unexpected().empty()) << bed_.controller.Describe();
}

TEST_F(MoveDeviceFeaturesTest, AStopEndsOnlyOnStoppedAndAWaitingJogFailsWhenItsChannelStops) {
    bed_.Initialize();

    // A completion does not end a stop's wait.
    bed_.controller.Expect("65 04 01 02 50 01").Reply(EndOfMove(CompletedId, 1, 0));
    EXPECT_EQ(stop_->MoveStop(MoveStopMode::Profiled, 100ms), ResultCode::Timeout);

    // A stop sent while a jog waits ends the stop with 0 and the jog with 5:
    // the jog's completion will never come.
    bed_.controller.Expect("6A 04 01 02 50 01");
    // The jog blocks for up to ten seconds, so it runs on a thread of its own while this one sends
    // the stop.
    auto jog = std::async(std::launch::async, [&] { return jog_->MoveJog(JogMoveDirection::Reverse, 10000ms); });
    // The count covers the whole test: the timed-out stop is the first request and this jog the
    // second. It must be out before the stop is sent, or the stopped message would find no waiting
    // jog.
    ASSERT_TRUE(bed_.controller.WaitForRequests(2, 60s));
    bed_.controller.Expect("65 04 01 01 50 01").Reply(EndOfMove(StoppedId, 1, 0));
    EXPECT_EQ(stop_->MoveStop(MoveStopMode::Immediate, 10000ms), ResultCode::Success);
    ASSERT_EQ(jog.wait_for(60s), std::future_status::ready);
    EXPECT_EQ(jog.get(), ResultCode::Fail);

    // A stopped message of another channel ends nothing; the next jog ends
    // on its completion as before.
    bed_.controller.Expect("6A 04 01 01 50 01");
    auto next = std::async(std::launch::async, [&] { return jog_->MoveJog(JogMoveDirection::Forward, 10000ms); });
    // Fourth request in all, after two stops and one jog. The earlier failure must not stick to
    // the feature, so this jog has to wait afresh.
    ASSERT_TRUE(bed_.controller.WaitForRequests(4, 60s));
    bed_.controller.Push(EndOfMove(StoppedId, 2, 0));
    // Allows the foreign message 100 ms to take effect; the jog must still be waiting when they
    // are over.
    EXPECT_EQ(next.wait_for(100ms), std::future_status::timeout);
    bed_.controller.Push(EndOfMove(CompletedId, 1, 0));
    ASSERT_EQ(next.wait_for(60s), std::future_status::ready);
    EXPECT_EQ(next.get(), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
