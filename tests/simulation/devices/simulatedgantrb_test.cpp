// The simulated compact stepper controller on a hand-driven tick source:
// what it reports, how its store adjusts what the host writes, and its
// encoder counter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "simulation/connectedproducts/simulatedgantrbstages.h"
#include "simulation/devices/simulatedgantrb.h"
#include "simulation/devices/simulationfactory.h"
#include "simulation/simulatedmanualticksource.h"
#include "support/hexbytes.h"
#include "support/notificationrecorder.h"
#include "support/simulatedfeaturebed.h"

namespace Corvelin::MotionControl::Simulation::Devices {
namespace {

using ::testing::ElementsAre;

// DUNVC is a stage the controller knows by name; the hardware information carries its id, 66,
// where unknown names give 64.
constexpr const char* GantrBDunvc = R"({"PartNumber": "GANTRB", "SerialNumber": 26000001, "ActuatorType": "DUNVC"})";

// The members are destroyed in reverse order, so the device goes before the tick source and the
// stream it uses.
class SimulatedGantrBTest : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = Create(GantrBDunvc);
        ASSERT_NE(device_, nullptr) << refusal_;
        device_->SetDataStream(bed_.stream);
    }

    // refusal_ is emptied first so that it holds the outcome of this call alone. The device is
    // returned and not stored, which lets a test build others while device_ stays in place.
    std::shared_ptr<ISimulatedQelDevice> Create(const std::string& description) {
        SimulationFactory factory(SimulatedControllerContext{ticks_, bed_.log});
        refusal_.clear();
        return factory.CreateSimulation(0, description, refusal_);
    }
    std::vector<std::string> Write(const char* packet) { return bed_.Write(packet); }
    // The reference cast throws std::bad_cast if the factory returned a different class.
    SimulatedGantrBStateStore& Store() { return dynamic_cast<SimulatedGantrB&>(*device_).GetStore(); }

    Testing::SimulatedFeatureBed bed_;
    std::shared_ptr<SimulatedManualTickSource> ticks_ = std::make_shared<SimulatedManualTickSource>();
    std::string refusal_;
    std::shared_ptr<ISimulatedQelDevice> device_;
};

TEST_F(SimulatedGantrBTest, ReportsItsHardwareInformationWithTheStageIdInBytes80And81) {
    const auto replies = Write("05 00 00 00 50 01");
    ASSERT_EQ(replies.size(), 1u);
    const Testing::Bytes reply = Testing::Hex(replies[0]);
    ASSERT_EQ(reply.size(), 6u + 84u);
    ZORV_HardwareInfo info{};
    std::memcpy(&info, reply.data() + 6, sizeof(info));
    EXPECT_EQ(std::uint32_t{info.serialNumber}, 26000001u);
    EXPECT_EQ(std::string(info.partNumber, 8), std::string("GANTRB\0\0", 8));
    EXPECT_EQ(Testing::ToHex(reply.data() + 6 + 12, 6), "00 00 08 00 02 00");  // type 0, firmware 2.0.8
    EXPECT_STREQ(info.notes, "Tessel Stepper Motor Controller");
    // The device-dependent data stays zero; DUNVC's 66 is in bytes 80 and 81.
    EXPECT_EQ(Testing::ToHex(reply.data() + 6 + 66, 18), "00 00 00 00 00 00 00 00 00 00 00 00 04 00 42 00 01 00");
    EXPECT_EQ(std::uint16_t{info.hardwareVersion}, 4u);
    EXPECT_EQ(std::uint16_t{info.numberOfChannels}, 1u);

    const SimulatedDeviceInfo entry = device_->GetDeviceInfo();
    // The unary plus yields a promoted copy, so a small integer prints as a number on failure and
    // no reference to the field is taken.
    EXPECT_EQ(+entry.deviceType, 11u);
    EXPECT_EQ(entry.description, "Tessel Stepper Controller");
    EXPECT_EQ(entry.partNumber, "GANTRB");
}

TEST_F(SimulatedGantrBTest, StartsEnabledAtZeroAndItsTravelIsTheStagesTruncated) {
    const ZORV_StepperStatus status = Store().GetStepperStatus();
    // Bit 31 of this value is the channel-enabled bit, so it has to agree with the enable state of
    // 1 checked below.
    EXPECT_EQ(+status.statusBits, 0x80300000u);
    EXPECT_EQ(+status.position, 0);
    EXPECT_EQ(+status.encoderCount, 0);
    EXPECT_EQ(Store().GetChannelEnableState(), 1);
    EXPECT_EQ(Store().GetMaxPosition(), 54613333);
    EXPECT_FALSE(Store().GetHasRotaryActuator());
    EXPECT_EQ(+Store().GetPowerParams().restFactor, 75);
    EXPECT_EQ(+Store().GetPowerParams().moveFactor, 100);
    EXPECT_EQ(Store().GetTesselMmiLockState(), 2);
}

TEST_F(SimulatedGantrBTest, TheStoreKeepsWhatTheFirmwareKeeps) {
    SimulatedGantrBStateStore& store = Store();
    // A negative backlash distance is stored as 0 and a positive one as sent, so both signs are
    // tried.
    store.SetGeneralMoveParams({.backlashDistance = -5});
    EXPECT_EQ(+store.GetGeneralMoveParams().backlashDistance, 0);
    store.SetGeneralMoveParams({.backlashDistance = 5});
    EXPECT_EQ(+store.GetGeneralMoveParams().backlashDistance, 5);

    // The record is read, changed and written back so that just two fields differ. minVelocity
    // 1000 reads back as 0, while the step size of 7 is kept.
    ZORV_JogParams jog = store.GetJogParams();
    jog.minVelocity = 1000;
    jog.stepSize = 7;
    store.SetJogParams(jog);
    EXPECT_EQ(+store.GetJogParams().minVelocity, 0u);
    EXPECT_EQ(+store.GetJogParams().stepSize, 7);

    // Enable state 2 clears bit 31 and nothing else.
    store.SetChannelEnableState(2);
    EXPECT_EQ(store.GetChannelEnableState(), 2);
    EXPECT_EQ(+store.GetStepperStatus().statusBits, 0x00300000u);
    // Enabling again must restore the starting value exactly, which shows that the other two bits
    // survived both changes.
    store.SetChannelEnableState(1);
    EXPECT_EQ(+store.GetStepperStatus().statusBits, 0x80300000u);
}

TEST_F(SimulatedGantrBTest, AWrittenUniversalStatusLosesTheSettledBitKeepsTheEncoderCountAndRaises44) {
    SimulatedGantrBStateStore& store = Store();
    Testing::NotificationRecorder recorder;
    // The recorder is registered before the first write; otherwise the silence checked next would
    // prove nothing.
    store.StatusNotifications().RegisterNotificationConsumer(&recorder);
    // The values are position 1, encoder count 77 and no status bits. The 77 serves as a marker
    // that the next write must leave alone.
    store.SetStepperStatus({1, 77, 0});
    EXPECT_TRUE(recorder.Ids().empty()) << "a stepper record is stored silently";

    // A universal status has no encoder count. Position 500 is taken, both 9s are dropped and read
    // back as 0, and 0x2010 loses the settled bit 0x2000, which leaves 0x0010.
    store.SetUniversalStatus({500, 9, 9, 0x2010});
    const ZORV_StepperStatus status = store.GetStepperStatus();
    EXPECT_EQ(+status.position, 500);
    EXPECT_EQ(+status.encoderCount, 77);
    EXPECT_EQ(+status.statusBits, 0x0010u);
    const ZORV_UniversalStatus universal = store.GetUniversalStatus();
    EXPECT_EQ(+universal.velocity, 0);
    EXPECT_EQ(+universal.motorCurrent, 0);
    EXPECT_THAT(recorder.Ids(), ElementsAre(ZORV_NotificationId_StepperStatusChanged));
    // The recorder is a local registered by address and the store outlives it, so it must be
    // removed before it goes out of scope.
    store.StatusNotifications().UnregisterNotificationConsumer(&recorder);
}

TEST(SimulatedGantrBStateStoreTest, TheEncoderCounterReadsBackScaledAndHeldWithin32Bits) {
    struct Case {
        std::int32_t stored;
        std::int32_t read;
    };
    // The rows agree with a factor of about 284.4449 and a result cut toward zero. 1000 gives
    // about 284444.9 and reads as 284444, where rounding would give 284445, and -1000 mirrors it.
    // One count separates 7549735, which still fits, from 7549736, which is held at the maximum.
    // The extreme inputs need a product wider than 32 bits.
    const Case cases[] = {
        {1000, 284444},
        {7, 1991},
        {-1000, -284444},
        {0, 0},
        // Past about 7.55 million the product leaves the 32-bit range.
        {7549735, 2147483565},
        {7549736, std::numeric_limits<std::int32_t>::max()},
        {7600000, std::numeric_limits<std::int32_t>::max()},
        {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()},
        {-7600000, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()},
    };
    // The store is used without a device or ticks, so nothing but the setter can change the
    // counter between a write and its read.
    SimulatedGantrBStateStore store(26000001, ConnectedProducts::SimulatedGantrBStages::Default);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.stored);
        store.SetEncoderCounter(each.stored);
        EXPECT_EQ(store.GetEncoderCounter(), each.read);
    }
}

TEST_F(SimulatedGantrBTest, AnyActuatorTypeBuildsTheControllerButAMissingOneIsRefused) {
    // The lower-case spelling is treated like an unknown name and gets id 64 instead of 66, so
    // names are matched by case.
    for (const char* text : {"Unknown", "dunvc", ""}) {
        SCOPED_TRACE(text);
        const auto device = Create(std::string(R"({"PartNumber": "GANTRB", "SerialNumber": 26000002, "ActuatorType": ")") +
                                   text + "\"}");
        ASSERT_NE(device, nullptr) << refusal_;
        const ZORV_HardwareInfo info = device->GetHardwareInfo();
        EXPECT_EQ(std::uint16_t{info.modificationState}, 64u);
    }
    EXPECT_EQ(Create(R"({"PartNumber": "GANTRB", "SerialNumber": 26000003})"), nullptr);
    EXPECT_EQ(refusal_, "missing \"ActuatorType\"");
}

TEST_F(SimulatedGantrBTest, AHomeOnTheTickerReachesZeroAndReportsHomed) {
    Write("11 00 01 00 50 01");  // status updates on
    // The axis is placed at 4096 with the enabled bit set, so the home has a distance to cover and
    // cannot pass by starting at zero.
    Store().SetStepperStatus({4096, 0, 0x80300000u});
    Write("43 04 01 00 50 01");  // home
    // The loop ends when the homed bit 0x400 appears. The limit of 100000 ticks turns a home that
    // never finishes into a failed check instead of a hang.
    for (int i = 0; i < 100000 && (Store().GetStepperStatus().statusBits & 0x400u) == 0; ++i) {
        ticks_->Tick();
    }
    const ZORV_StepperStatus status = Store().GetStepperStatus();
    EXPECT_EQ(+status.position, 0);
    EXPECT_NE(status.statusBits & 0x400u, 0u) << std::hex << status.statusBits;
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
