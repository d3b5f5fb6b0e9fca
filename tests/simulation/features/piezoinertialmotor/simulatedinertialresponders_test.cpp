/*
 * Tests the packet responders for piezo inertial motors one at a time, without a controller around
 * them. Each test makes one responder over a state store, connects it through a feature group as
 * channel 1, writes raw packets and checks both the replies and the stored values. Together they
 * show when the channel mask in a request is obeyed, when it is ignored, and how periodic status
 * messages start and stop with the manual tick source.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "simulation/devices/simulatedtesselinertialchannelstatestore.h"
#include "simulation/devices/simulatedtesselinertialparts.h"
#include "simulation/features/piezoinertialmotor/simulatedautomaticpiezoinertialmotorstatusupdatesdevicefeature.h"
#include "simulation/features/piezoinertialmotor/simulatedinertialparamsdevicefeature.h"
#include "simulation/simulatedmanualticksource.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One responder on a channel store, connected as channel 1 at 0x50.
class InertialResponderTest : public ::testing::Test {
protected:
    void Connect(std::unique_ptr<ISimulatedQelDeviceFeature> responder) {
        // The group gets the bare pointer before ownership moves to the fixture. Moving the unique
        // pointer leaves the object where it is, so the group's pointer stays valid.
        group_ = std::make_unique<Testing::TestSimulatedFeatureGroup>(
            info_, std::vector<ISimulatedQelDeviceFeature*>{responder.get()});
        responder_ = std::move(responder);
        bed_.Connect(*group_, std::byte{0x50});
    }
    void TearDown() override {
        // A test that never connected has no group, so there is nothing to take off the bed.
        if (group_) {
            bed_.Disconnect(*group_);
        }
    }

    Testing::SimulatedFeatureBed bed_;
    Testing::FixedHardwareInfoStore info_;
    SimulatedManualTickSource ticks_;
    Devices::SimulatedTesselInertialChannelStateStore store_;
    std::unique_ptr<ISimulatedQelDeviceFeature> responder_;
    // Declared last and so destroyed first, while the responder it points to still exists; the
    // store and the tick source outlive both.
    std::unique_ptr<Testing::TestSimulatedFeatureGroup> group_;
};

TEST_F(InertialResponderTest, RequestsAnswerTheirChannelAndShortSetsAreIgnored) {
    const Devices::SimulatedTesselInertialParts parts{ticks_, nullptr, nullptr, nullptr, {}, &store_, nullptr};
    Connect(Devices::SimulatedTesselInertialResponders::JogParams(parts));
    // The length 0x16 is 22: the sub-message word, the channel word and an 18-byte record. In the
    // record FA is 250, F4 01 is 500 and 10 27 is 10000, low byte first.
    const char* reply = "C2 08 16 00 81 50 2D 00 01 00 02 00 FA 00 00 00 FA 00 00 00 F4 01 00 00 10 27 00 00";
    EXPECT_THAT(bed_.Write("C1 08 2D 01 50 01"), ElementsAre(reply));
    // Mask 02 does not hold the bit of channel 1, so there is no reply. Mask 03 below does hold
    // it, so the other bit is no obstacle.
    EXPECT_THAT(bed_.Write("C1 08 2D 02 50 01"), IsEmpty());
    EXPECT_THAT(bed_.Write("C1 08 2D 03 50 01"), ElementsAre(reply));
    // 17 of the 18 record bytes: not stored.
    EXPECT_THAT(bed_.Write("C0 08 15 00 D0 01 2D 00 01 00 01 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00"),
                IsEmpty());
    // Still the default of 250, where the short packet carried 1: a record that is cut off is
    // dropped whole and not stored in part.
    EXPECT_EQ(+store_.GetTesselJogParams().forwardStepSize, 250u);
    EXPECT_THAT(bed_.Write("C0 08 16 00 D0 01 2D 00 01 00 01 00 07 00 00 00 08 00 00 00 09 00 00 00 0A 00 00 00"),
                IsEmpty());
    EXPECT_EQ(+store_.GetTesselJogParams().reverseStepSize, 8u);
}

TEST_F(InertialResponderTest, AStageRecordAnswersItsChannelBitsOnly) {
    std::recursive_mutex mutex;
    // Five different values, so a swapped field would show in the reply.
    PiezoInertialMotorClosedLoopParamsStoreSlot closedLoop(mutex, {1, 2, 3, 4, 5});
    using Store = IPiezoInertialMotorClosedLoopParamsStore;
    // The responder reads and writes through the two member functions given here, which is how one
    // template can serve different records.
    Connect(MakeInertialParamsResponder<ZORV_PZIM_ClosedLoopParams, Store>(
        InertialSubMessages::ClosedLoopParams, true, &closedLoop, &Store::GetClosedLoopParams,
        &Store::SetClosedLoopParams));
    const char* reply =
        "C2 08 18 00 81 50 39 00 01 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00";
    EXPECT_THAT(bed_.Write("C1 08 39 01 50 01"), ElementsAre(reply));
    EXPECT_THAT(bed_.Write("C1 08 39 02 50 01"), IsEmpty());
    EXPECT_THAT(bed_.Write("C1 08 39 03 50 01"), ElementsAre(reply));
}

// This record has no channel word: its own first field follows the sub-message word directly. The
// request with mask 04 is therefore answered although the responder is connected as channel 1.
TEST_F(InertialResponderTest, RowsWithoutChannelWordTakeEveryChannel) {
    const Devices::SimulatedTesselInertialParts parts{ticks_, nullptr, nullptr, nullptr, {}, &store_, nullptr};
    Connect(Devices::SimulatedTesselInertialResponders::IoTriggerParams(parts));
    EXPECT_THAT(bed_.Write("C1 08 17 04 50 01"),
                ElementsAre("C2 08 1A 00 81 50 17 00 01 00 01 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 "
                            "00 00 00"));
    EXPECT_THAT(bed_.Write("C0 08 1A 00 D0 01 17 00 02 00 02 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 "
                           "00 00 00"),
                IsEmpty());
    // The first word of the set was 02 00. It lands in the record as a value and is not read as a
    // channel that would exclude this one.
    EXPECT_EQ(+store_.GetTesselIoTriggerParams().triggerChannel1, 2u);
}

TEST_F(InertialResponderTest, StatusUpdatesCarryOneBlockPerChannel) {
    Devices::SimulatedTesselInertialChannelStateStore second;
    Devices::SimulatedTesselInertialChannelStateStore third;
    // Positions 2 and 3 mark the blocks, while the first store keeps its default status.
    second.SetPiezoInertialMotorStatus({2, 0, 0});
    third.SetPiezoInertialMotorStatus({3, 0, 0});
    // The order of the stores decides the channel words 1, 2 and 4 in the message.
    Connect(std::make_unique<SimulatedAutomaticPiezoInertialMotorStatusUpdatesDeviceFeature>(
        std::vector<IPiezoInertialMotorStatusReadOnlyStore*>{&store_, &second, &third}, ticks_));
    EXPECT_THAT(bed_.Write("11 00 00 00 50 01"), IsEmpty());
    const std::size_t before = bed_.host.Count();
    // Starting the updates sends nothing by itself; the first message comes with the tick. Its
    // length 0x2A is 42, three blocks of 14 bytes: a channel word and three longs.
    ticks_.Tick();
    EXPECT_THAT(bed_.Since(before),
                ElementsAre("E1 08 2A 00 81 50 01 00 00 00 00 00 00 00 00 00 00 00 00 A0 02 00 02 00 00 00 00 00 00 "
                            "00 00 00 00 00 04 00 03 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_THAT(bed_.Write("12 00 00 00 50 01"), IsEmpty());
    ticks_.Tick(3);
    // Three more ticks after the stop add no message, so the count stays at the one sent before.
    EXPECT_EQ(bed_.host.Count(), before + 1);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
