/*
 * Checks how the stage's move and status responders turn host packets into engine requests and
 * engine callbacks into reply packets. A test connects one responder to a simulated bed, writes a
 * packet as hex text, and looks at what a recording engine was asked or what the host received. No
 * move is run: the tests call MoveCompleted and Stopped on the responder themselves, with the ids
 * the recording engine gave out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "simulation/features/piezoinertialmotor/simulatedinertialmovedevicefeature.h"
#include "simulation/features/piezoinertialmotor/simulatedpiezoinertialmotorstatusdevicefeature.h"
#include "simulation/simulatedstorelock.h"
#include "support/simulatedfeaturebed.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using StageMove = SimulatedInertialMoveDeviceFeature::Move;

class StageMoveTestStore : private SimulatedStoreLock,
                           public PiezoInertialMotorStatusStoreSlot,
                           public PiezoInertialMotorJogParamsStoreSlot,
                           public PiezoInertialMotorClosedLoopMoveParamsStoreSlot,
                           public PiezoInertialMotorOpenLoopMoveParamsStoreSlot,
                           public Piezo::SimulatedPositionControlModeStoreSlot {
public:
    // The values differ so that a result shows its source: position 0x1388 and bits 0x10 reappear
    // in the replies, -300 is the closed loop target and 700 the open loop one, and the jog steps
    // are 10 and 100.
    StageMoveTestStore()
        : PiezoInertialMotorStatusStoreSlot(storeMutex, {0x1388, 0, 0x10}),
          PiezoInertialMotorJogParamsStoreSlot(storeMutex, {2, 10, 1000, 2000, 100, 5000, 50000}),
          PiezoInertialMotorClosedLoopMoveParamsStoreSlot(storeMutex, {-300}),
          PiezoInertialMotorOpenLoopMoveParamsStoreSlot(storeMutex, {700}),
          SimulatedPositionControlModeStoreSlot(storeMutex, 1) {}
};

// Records what the features ask; ids count from 1.
class StageMoveTestEngine : public ISimulatedMovementManager {
public:
    struct Asked {
        SimulatedMovementType kind;
        std::int32_t value;
    };
    std::int64_t RequestMove(const SimulatedMovementType& kind, std::int32_t value, ISimulatedMoveEnded*) override {
        asked.push_back({kind, value});
        // The size after the push serves as the id, so the first request gets 1.
        return static_cast<std::int64_t>(asked.size());
    }
    void SubscribeToSimulatedMoveEnded(ISimulatedMoveEnded*) override {}
    void UnsubscribeFromSimulatedMoveEnded(ISimulatedMoveEnded*) override {}
    std::vector<Asked> asked;
};

// One stage responder, connected as channel 1 at 0x50.
class StageMoveFeatureTest : public ::testing::Test {
protected:
    SimulatedInertialMoveDeviceFeature& Connect(StageMove move) {
        auto feature = std::make_unique<SimulatedInertialMoveDeviceFeature>(
            move, engine_, store_,
            SimulatedInertialMoveDeviceFeature::Stores{nullptr, &store_, &store_, &store_, &store_});
        // The reference is taken before ownership moves to responder_; it stays valid because the
        // object itself does not move.
        SimulatedInertialMoveDeviceFeature& made = *feature;
        Connect(std::move(feature));
        return made;
    }
    // The group holds a raw pointer, so the responder is kept in responder_, which is declared
    // before group_ and so outlives it. Meant for one call a test, as only TearDown disconnects.
    void Connect(std::unique_ptr<ISimulatedQelDeviceFeature> responder) {
        group_ = std::make_unique<Testing::TestSimulatedFeatureGroup>(
            info_, std::vector<ISimulatedQelDeviceFeature*>{responder.get()});
        responder_ = std::move(responder);
        bed_.Connect(*group_, std::byte{0x50});
    }
    void TearDown() override {
        if (group_) {
            bed_.Disconnect(*group_);
        }
    }
    // Looks at the latest request alone. The ASSERT leaves this helper early, which keeps back()
    // from being called on an empty list.
    void ExpectAsked(SimulatedMovementType kind, std::int32_t value) {
        ASSERT_FALSE(engine_.asked.empty());
        EXPECT_EQ(engine_.asked.back().kind, kind);
        EXPECT_EQ(engine_.asked.back().value, value);
    }

    Testing::SimulatedFeatureBed bed_;
    Testing::FixedHardwareInfoStore info_;
    StageMoveTestEngine engine_;
    StageMoveTestStore store_;
    std::unique_ptr<ISimulatedQelDeviceFeature> responder_;
    std::unique_ptr<Testing::TestSimulatedFeatureGroup> group_;
};

TEST_F(StageMoveFeatureTest, StageJogStepsByTheModesStepSize) {
    struct Row {
        ZORV_PZ_PositionControlMode mode;
        const char* packet;
        std::int32_t step;
    };
    Connect(StageMove::StageJog);
    // Modes 1 and 3 take the open loop step of 10, modes 2 and 4 the closed loop step of 100. The
    // fourth byte gives the direction: 01 is positive, 02 negative.
    for (const Row row : {Row{1, "D9 08 01 01 50 01", 10}, Row{3, "D9 08 01 02 50 01", -10},
                          Row{2, "D9 08 01 02 50 01", -100}, Row{4, "D9 08 01 01 50 01", 100}}) {
        store_.SetPositionControlMode(row.mode);
        EXPECT_THAT(bed_.Write(row.packet), IsEmpty());
        ExpectAsked(SimulatedMovementType::Jog, row.step);
    }
}

TEST_F(StageMoveFeatureTest, MoveStartGoesToTheModesPresetOnlyWhenStarted) {
    SimulatedInertialMoveDeviceFeature& feature = Connect(StageMove::MoveStart);
    // A fourth byte of 00 is accepted without a reply and asks the engine for nothing; 01 starts
    // the move.
    EXPECT_THAT(bed_.Write("00 21 01 00 50 01"), IsEmpty());
    EXPECT_TRUE(engine_.asked.empty());
    bed_.Write("00 21 01 01 50 01");
    ExpectAsked(SimulatedMovementType::Absolute, 700);
    store_.SetPositionControlMode(2);
    bed_.Write("00 21 01 01 50 01");
    ExpectAsked(SimulatedMovementType::Absolute, -300);
    // Only the latest request's end is answered.
    feature.MoveCompleted(true, 1);
    EXPECT_EQ(bed_.host.Count(), 0u);
    feature.MoveCompleted(true, 2);
    // The length 0E is 14 bytes: channel 01 00, position 88 13 00 00 (5000, low byte first), four
    // zero bytes, then status bits 10 00 00 00. 81 is the host's address 01 with 0x80 added
    // because data follows the header.
    EXPECT_THAT(bed_.Since(0), ElementsAre("D6 08 0E 00 81 50 01 00 88 13 00 00 00 00 00 00 10 00 00 00"));
}

TEST_F(StageMoveFeatureTest, PulseAcquisitionAsksForZeroAndAnswersHeaderOnly) {
    SimulatedInertialMoveDeviceFeature& feature = Connect(StageMove::PulseParaAcquire);
    // Here the fourth byte is 00 and the request still goes out, unlike a move start.
    bed_.Write("02 21 01 00 50 01");
    ExpectAsked(SimulatedMovementType::PulseParaAcquire, 0);
    // The id is the current one, so the silence comes from the kind of callback: a stop is not
    // answered.
    feature.Stopped(true, 1);
    EXPECT_EQ(bed_.host.Count(), 0u);
    feature.MoveCompleted(true, 1);
    EXPECT_THAT(bed_.Since(0), ElementsAre("03 21 01 00 01 50"));
}

TEST_F(StageMoveFeatureTest, StatusRequestIsAnsweredWithOneBlock) {
    Connect(std::make_unique<SimulatedPiezoInertialMotorStatusDeviceFeature>(store_));
    EXPECT_THAT(bed_.Write("E0 08 01 00 50 01"),
                ElementsAre("E1 08 0E 00 81 50 01 00 88 13 00 00 00 00 00 00 10 00 00 00"));
    // This second message is taken without an answer.
    EXPECT_THAT(bed_.Write("E2 08 01 00 50 01"), IsEmpty());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
