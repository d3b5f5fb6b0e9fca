/*
 * Drives a simulated DC servo controller from the outside: raw packets go in through the feature
 * bed's stream, and the replies and unasked messages the host would see are compared as hex text.
 * The fixture builds the device from a JSON description through the factory and connects it to the
 * stream before each test. Engine and status updates advance on the manual tick source, so a move
 * or a status change shows up after Tick and not by waiting. Further tests cover what the factory
 * does with an unknown or missing actuator type and without a tick source.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "simulation/devices/simulationfactory.h"
#include "simulation/simulatedmanualticksource.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"

namespace Corvelin::MotionControl::Simulation::Devices {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr const char* Q5KA = R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})";
// The status record after creation: position, velocity and current 0;
// enabled, power OK, digital inputs 2 and 1, connected.
constexpr const char* InitialStatus = "00 00 00 00 00 00 00 00 00 01 30 90";
// ... and after the engine's first tick, settled as well.
constexpr const char* SettledStatus = "00 00 00 00 00 00 00 00 00 21 30 90";

class SimulatedDadazATest : public ::testing::Test {
protected:
    void SetUp() override {
        // Create does not attach the stream, unlike the step below, so a second device built
        // inside a test stays off the bed and cannot add replies of its own.
        device_ = Create(Q5KA);
        ASSERT_NE(device_, nullptr) << refusal_;
        device_->SetDataStream(bed_.stream);
    }

    std::shared_ptr<ISimulatedQelDevice> Create(const std::string& description) {
        SimulationFactory factory(SimulatedControllerContext{ticks_, bed_.log});
        refusal_.clear();
        return factory.CreateSimulation(0, description, refusal_);
    }
    std::vector<std::string> Write(const char* packet) { return bed_.Write(packet); }
    // Ticks until the engine and the status updates are idle (bounded).
    std::vector<std::string> RunTicks() {
        // Taking the count first means that the result holds what the ticks themselves sent,
        // without replies to earlier requests.
        const std::size_t before = bed_.host.Count();
        ticks_->Tick(2000);
        return bed_.Since(before);
    }

    Testing::SimulatedFeatureBed bed_;
    std::shared_ptr<SimulatedManualTickSource> ticks_ = std::make_shared<SimulatedManualTickSource>();
    std::string refusal_;
    // Declared last and so destroyed first, while the tick source and the bed that it works with
    // still exist.
    std::shared_ptr<ISimulatedQelDevice> device_;
};

TEST_F(SimulatedDadazATest, ReportsItsHardwareInformationAndDeviceListEntry) {
    const auto replies = Write("05 00 00 00 50 01");
    ASSERT_EQ(replies.size(), 1u);
    const Testing::Bytes reply = Testing::Hex(replies[0]);
    ASSERT_EQ(reply.size(), 6u + 84u);
    // Header of the reply: id 0x0006, data length 0x0054, which is 84, then 81, the host's address
    // 01 with the data flag 0x80, and 50 as the sender.
    EXPECT_EQ(Testing::ToHex(reply.data(), 6), "06 00 54 00 81 50");
    ZORV_HardwareInfo info{};
    std::memcpy(&info, reply.data() + 6, sizeof(info));
    EXPECT_EQ(std::uint32_t{info.serialNumber}, 27000001u);
    // The explicit length 8 keeps the two padding zeros; without it the literal would end at the
    // first one.
    EXPECT_EQ(std::string(info.partNumber, 8), std::string("DADAZA\0\0", 8));
    EXPECT_EQ(Testing::ToHex(reply.data() + 6 + 12, 6), "10 00 0A 02 02 00");  // type, firmware 2.2.10
    EXPECT_STREQ(info.notes, "DADAZA DC Servo Drive");
    // The stage's connected-product id in device-dependent bytes 10 and 11.
    EXPECT_EQ(Testing::ToHex(reply.data() + 6 + 66, 12), "00 00 00 00 00 00 00 00 00 00 0B 00");
    EXPECT_EQ(std::uint16_t{info.hardwareVersion}, 3u);
    EXPECT_EQ(std::uint16_t{info.modificationState}, 0u);
    EXPECT_EQ(std::uint16_t{info.numberOfChannels}, 1u);

    const SimulatedDeviceInfo entry = device_->GetDeviceInfo();
    EXPECT_EQ(entry.deviceType, 8u);
    EXPECT_EQ(entry.description, "Tessel Brushed Controller");
    EXPECT_EQ(entry.partNumber, "DADAZA");
    EXPECT_EQ(entry.deviceString, "27000001");
    EXPECT_EQ(entry.transportString, "type=simulated,27000001");
}

TEST_F(SimulatedDadazATest, StatusSettlesOnTheFirstTickAndBothStatusFeaturesAnswer) {
    const std::string reply = std::string("91 04 0E 00 81 50 01 00 ");
    // Two features answer the same request, hence two equal replies. The last four bytes are the
    // status bits, low byte first: 0x90300100 before the tick and 0x90302100 after it, the
    // difference being the settled bit 0x2000.
    EXPECT_THAT(Write("90 04 01 00 50 01"), ElementsAre(reply + InitialStatus, reply + InitialStatus));
    ticks_->Tick();
    EXPECT_THAT(Write("90 04 01 00 50 01"), ElementsAre(reply + SettledStatus, reply + SettledStatus));
}

TEST_F(SimulatedDadazATest, DisabledChannelStillMovesAndEndOfMoveMessagesCannotBeSuspended) {
    // A short packet carries its parameters in the header: id 0x0210, channel 1, state 2 for
    // disabled. In the status that follows the top byte falls from 90 to 10, as bit 31 is cleared.
    EXPECT_THAT(Write("10 02 01 02 50 01"), IsEmpty());
    EXPECT_THAT(Write("11 02 01 00 50 01"), ElementsAre("12 02 01 02 01 50"));
    EXPECT_THAT(Write("90 04 01 00 50 01"), ElementsAre(StartsWith("91 04 0E 00 81 50 01 00 00 00 00 00 00 00 00 00 00 01 30 10"),
                                                        StartsWith("91 04")));
    EXPECT_THAT(Write("6B 04 00 00 50 01"), IsEmpty());  // no end-of-move-messages feature
    // Moves to E8 03 00 00, which is 1000, with the channel still disabled. The completion message
    // 0x0464 must come even though the suspend request was sent just before.
    EXPECT_THAT(Write("53 04 06 00 D0 01 01 00 E8 03 00 00"), IsEmpty());
    const auto completion = RunTicks();
    // back() on an empty vector is undefined, so the test has to stop here if nothing was sent.
    ASSERT_FALSE(completion.empty());
    EXPECT_THAT(completion.back(), StartsWith("64 04 0E 00 81 50 01 00 E8 03 00 00"));
    // Enabling again sets the bit back.
    Write("10 02 01 01 50 01");
    EXPECT_THAT(Write("11 02 01 00 50 01"), ElementsAre("12 02 01 01 01 50"));
}

TEST_F(SimulatedDadazATest, StoreAdjustsBacklashAndJogMinimumVelocity) {
    // FB FF FF FF is -5 as a signed 32-bit number, low byte first. The store turns it into 0,
    // while the 7 written next comes back unchanged.
    Write("3A 04 06 00 D0 01 01 00 FB FF FF FF");  // backlash -5
    EXPECT_THAT(Write("3B 04 01 00 50 01"), ElementsAre("3C 04 06 00 81 50 01 00 00 00 00 00"));
    Write("3A 04 06 00 D0 01 01 00 07 00 00 00");
    EXPECT_THAT(Write("3B 04 01 00 50 01"), ElementsAre("3C 04 06 00 81 50 01 00 07 00 00 00"));
    // Mode 2, step 10, minimum velocity 1000, acceleration 100, maximum 200, stop mode 2.
    Write("16 04 16 00 D0 01 01 00 02 00 0A 00 00 00 E8 03 00 00 64 00 00 00 C8 00 00 00 02 00");
    // The minimum velocity E8 03 00 00 (1000) comes back as 0; the other fields return as they
    // were written.
    EXPECT_THAT(Write("17 04 01 00 50 01"),
                ElementsAre("18 04 16 00 81 50 01 00 02 00 0A 00 00 00 00 00 00 00 64 00 00 00 C8 00 00 00 02 00"));
}

TEST_F(SimulatedDadazATest, DestructionStopsTheEngineAndStatusUpdates) {
    Write("11 00 00 00 50 01");  // status updates on
    ticks_->Tick();
    // Shows that something was running, without which the zero after the reset would prove
    // nothing.
    ASSERT_GT(ticks_->AwakeCount(), 0u);
    device_.reset();
    EXPECT_EQ(ticks_->AwakeCount(), 0u);
    const std::size_t before = bed_.host.Count();
    // A tick that finds no awake client returns 0, and the unchanged packet count shows that the
    // destroyed device sends nothing more.
    EXPECT_EQ(ticks_->Tick(), 0u);
    EXPECT_EQ(bed_.host.Count(), before);
}

TEST_F(SimulatedDadazATest, UnknownActuatorTypeBuildsTheUnidentifiedStageWithAWarning) {
    auto device = Create(R"({"PartNumber": "DADAZA", "SerialNumber": 27000002, "ActuatorType": "q3ka"})");
    ASSERT_NE(device, nullptr);
    // The log is polled with a generous limit, so a slow machine does not fail the test; a warning
    // that is already there ends the wait.
    EXPECT_TRUE(bed_.log->WaitForContaining("unknown \"ActuatorType\" \"q3ka\"", std::chrono::seconds(60)));
    const ZORV_HardwareInfo info = device->GetHardwareInfo();
    // The product id is stored low byte first in bytes 10 and 11, so 1 and 0 read as id 1, where
    // the Q5KA stage has 11.
    EXPECT_EQ(std::uint8_t{info.deviceDependentData[10]}, 1u);  // the unidentified stage
    EXPECT_EQ(std::uint8_t{info.deviceDependentData[11]}, 0u);

    // An unknown type still gives a device, but a missing one is refused with a reason.
    EXPECT_EQ(Create(R"({"PartNumber": "DADAZA", "SerialNumber": 27000003})"), nullptr);
    EXPECT_EQ(refusal_, "missing \"ActuatorType\"");
}

TEST(SimulatedDadazACreationTest, IsRefusedWithoutATickSource) {
    // Built without the fixture, because the fixture would supply the tick source whose absence is
    // tested here.
    SimulationFactory factory(SimulatedControllerContext{});
    std::string refusal;
    EXPECT_EQ(factory.CreateSimulation(0, Q5KA, refusal), nullptr);
    EXPECT_THAT(refusal, ::testing::HasSubstr("tick source"));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
