// The simulated compact brushless controller on a hand-driven tick source:
// what it reports, how its store adjusts what the host writes, and its
// registration table against what the host's brushless controller sends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "protocol/commandids.h"
#include "protocol/parametermessageset.h"
#include "simulation/devices/simulatedfeltra.h"
#include "simulation/devices/simulationfactory.h"
#include "simulation/simulatedmanualticksource.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"

namespace Corvelin::MotionControl::Simulation::Devices {
namespace {

namespace FeltrAIds = Protocol::Qel::HostControllerProtocol::CommandIds;
namespace FeltrASets = Protocol::Qel::HostControllerProtocol::ParameterMessageSets;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using FeltrAKey = MotionControl::Devices::QelProcessorKey;

// The factory reads this JSON to pick and configure the device. The part number selects the
// controller and the actuator type its stage; without a known actuator type nothing is built.
constexpr const char* Varnef = R"({"PartNumber": "FELTRA", "SerialNumber": 28000001, "ActuatorType": "VARNEF"})";

// Each test gets its own bed, tick source and device. device_ is declared last, so it is destroyed
// first, while the stream and tick source it was given still exist.
class SimulatedFeltrATest : public ::testing::Test {
protected:
    // The fatal assertion leaves SetUp at once and makes gtest skip the test body, so neither the
    // stream call nor a test runs on a null device.
    void SetUp() override {
        device_ = Create(Varnef);
        ASSERT_NE(device_, nullptr) << refusal_;
        device_->SetDataStream(bed_.stream);
    }

    // Builds through a factory that lives just for this call; the device outlives it. Clearing
    // refusal_ first means a later check sees the reason from this call and not from an earlier
    // one. The result is returned without touching device_, so a test can try other descriptions
    // beside its own device.
    std::shared_ptr<ISimulatedQelDevice> Create(const std::string& description) {
        SimulationFactory factory(SimulatedControllerContext{ticks_, bed_.log});
        refusal_.clear();
        return factory.CreateSimulation(0, description, refusal_);
    }
    std::vector<std::string> Write(const char* packet) { return bed_.Write(packet); }
    // Casting to a reference throws std::bad_cast if the factory built some other class, so a
    // wrong device fails the test instead of giving a null pointer.
    SimulatedFeltrAStateStore& Store() { return dynamic_cast<SimulatedFeltrA&>(*device_).GetStore(); }

    Testing::SimulatedFeatureBed bed_;
    std::shared_ptr<SimulatedManualTickSource> ticks_ = std::make_shared<SimulatedManualTickSource>();
    std::string refusal_;
    std::shared_ptr<ISimulatedQelDevice> device_;
};

TEST_F(SimulatedFeltrATest, ReportsItsHardwareInformationAndDeviceListEntry) {
    // The first two bytes are the message id, low byte first, here 0x0005. The reply is a six-byte
    // header followed by the 84-byte record.
    const auto replies = Write("05 00 00 00 50 01");
    ASSERT_EQ(replies.size(), 1u);
    const Testing::Bytes reply = Testing::Hex(replies[0]);
    ASSERT_EQ(reply.size(), 6u + 84u);
    ZORV_HardwareInfo info{};
    // Copying the bytes into a record avoids reading its fields through a pointer that may be
    // misaligned.
    std::memcpy(&info, reply.data() + 6, sizeof(info));
    // The braces hand EXPECT_EQ a temporary instead of a reference to the field, so the check also
    // compiles for a packed record, and they refuse to compile if the field is wider than the
    // named type.
    EXPECT_EQ(std::uint32_t{info.serialNumber}, 28000001u);
    // Both strings are built with an explicit length of 8, so the two padding zeros are compared
    // too; without it the literal would end at its first zero.
    EXPECT_EQ(std::string(info.partNumber, 8), std::string("FELTRA\0\0", 8));
    // Offset 12 follows the 4-byte serial number and the 8-byte part number. Low byte first, 10 00
    // is type 16, and 09 00 02 00 read from the high end gives 2.0.9.
    EXPECT_EQ(Testing::ToHex(reply.data() + 6 + 12, 6), "10 00 09 00 02 00");  // type, firmware 2.0.9
    EXPECT_STREQ(info.notes, "FELTRA Motor Driver");
    EXPECT_EQ(Testing::ToHex(reply.data() + 6 + 66, 12), "00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(std::uint16_t{info.hardwareVersion}, 2u);

    const SimulatedDeviceInfo entry = device_->GetDeviceInfo();
    // The list entry has a device type of its own, 7, which is not the type 16 in the hardware
    // record.
    EXPECT_EQ(entry.deviceType, 7u);
    EXPECT_EQ(entry.description, "Tessel Brushless Controller");
    EXPECT_EQ(entry.partNumber, "FELTRA");
}

TEST_F(SimulatedFeltrATest, StartsDisabledAndSettlesOnTheFirstTick) {
    // Before any tick the settled bit 0x2000 is clear, because the engine sets it and not the
    // store's starting values. Reading the status ahead of Tick is what shows this.
    EXPECT_EQ(Store().GetUniversalStatus().statusBits, 0x10100000u);
    EXPECT_EQ(Store().GetChannelEnableState(), 2);
    ticks_->Tick();
    // Settled added; the engine does not touch the connected bit (0x100).
    EXPECT_EQ(Store().GetUniversalStatus().statusBits, 0x10102000u);
}

TEST_F(SimulatedFeltrATest, TheStoreKeepsWhatTheFirmwareKeeps) {
    SimulatedFeltrAStateStore& store = Store();
    // limitSwitch goes in as 4 and reads back as 1, and offsetDistance goes in as 1000 and reads
    // back as 0, while direction and velocity pass through unchanged.
    store.SetHomeParams({.direction = 1, .limitSwitch = 4, .velocity = 500, .offsetDistance = 1000});
    const ZORV_HomeParams home = store.GetHomeParams();
    EXPECT_EQ(std::uint16_t{home.limitSwitch}, 1u);
    EXPECT_EQ(std::int32_t{home.offsetDistance}, 0);
    EXPECT_EQ(std::uint16_t{home.direction}, 1u);
    EXPECT_EQ(std::uint32_t{home.velocity}, 500u);

    store.SetMotorOutputParams({.continuousCurrentLimit = 1, .energyLimit = 2, .motorLimit = 3, .motorBias = 7,
                                .reserved = {}});
    EXPECT_EQ(std::uint16_t{store.GetMotorOutputParams().motorBias}, 0u);
    EXPECT_EQ(std::uint16_t{store.GetMotorOutputParams().motorLimit}, 3u);

    // Reading the record first and changing two fields keeps the rest as the stage has them. The
    // phase of 0 reads back as 2, while proportional takes the 33.
    ZORV_CurrentLoopParams loop = store.GetCurrentLoopParams(0);
    loop.phase = 0;
    loop.proportional = 33;
    store.SetCurrentLoopParams(0, loop);
    EXPECT_EQ(std::uint16_t{store.GetCurrentLoopParams(0).phase}, 2u);
    EXPECT_EQ(std::uint16_t{store.GetCurrentLoopParams(0).proportional}, 33u);
}

TEST_F(SimulatedFeltrATest, TheStageAxisRangeOnlyNarrowsAndNothingElseChanges) {
    SimulatedFeltrAStateStore& store = Store();
    const ZORV_StageAxisParams before = store.GetStageAxisParams();
    // Starting from a copy of the stored record means that the four fields set below are the whole
    // difference between what is held and what is sent.
    ZORV_StageAxisParams sent = before;
    sent.minPosition = -5;
    sent.maxPosition = 150000;
    sent.countsPerUnit = 1;
    sent.partNumber[0] = 'X';
    store.SetStageAxisParams(sent);
    ZORV_StageAxisParams kept = store.GetStageAxisParams();
    // Comparing every byte also catches a change in fields this test does not name.
    EXPECT_EQ(std::memcmp(&kept, &before, sizeof(kept)), 0) << "wider travel and other fields are not taken";

    // The record still carries countsPerUnit 1 and the altered part number from above. The range
    // 10 to 90000 lies inside the current one and is taken, while countsPerUnit stays at 2000, so
    // one write can be accepted in part.
    sent.minPosition = 10;
    sent.maxPosition = 90000;
    store.SetStageAxisParams(sent);
    kept = store.GetStageAxisParams();
    EXPECT_EQ(std::int32_t{kept.minPosition}, 10);
    EXPECT_EQ(std::int32_t{kept.maxPosition}, 90000);
    EXPECT_EQ(std::uint32_t{kept.countsPerUnit}, 2000u);
}

// Left open by the description of the controller, decided: a scenario the
// stage lacks reads as a zero record and is not added by a write.
TEST_F(SimulatedFeltrATest, ALoopScenarioTheStageLacksReadsZeroAndIsNotAdded) {
    SimulatedFeltrAStateStore& store = Store();
    EXPECT_FALSE(store.CurrentLoopScenarioExists(1));
    EXPECT_EQ(std::uint16_t{store.GetCurrentLoopParams(1).proportional}, 0u);
    // The record comes from scenario 0, which the stage has, so the missing scenario is what keeps
    // the write from adding anything.
    store.SetCurrentLoopParams(1, store.GetCurrentLoopParams(0));
    EXPECT_FALSE(store.CurrentLoopScenarioExists(1));
    EXPECT_FALSE(store.PositionLoopScenarioExists(2));
    EXPECT_EQ(std::uint16_t{store.GetPositionLoopParams(2).proportional}, 0u);
}

// An unknown type and a missing one are refused with different messages, and the first quotes the
// offending value. Both calls must return null and leave the reason in refusal_.
TEST_F(SimulatedFeltrATest, AnUnknownActuatorTypeBuildsNothing) {
    EXPECT_EQ(Create(R"({"PartNumber": "FELTRA", "SerialNumber": 28000002, "ActuatorType": "VARNELE"})"), nullptr);
    EXPECT_EQ(refusal_, "unknown \"ActuatorType\" \"VARNELE\"");
    EXPECT_EQ(Create(R"({"PartNumber": "FELTRA", "SerialNumber": 28000003})"), nullptr);
    EXPECT_EQ(refusal_, "missing \"ActuatorType\"");
}

// What the host's compact brushless controller sends on connect and in use:
// each needs a responder; the limit-switch set has none (the host has no
// setter).
TEST_F(SimulatedFeltrATest, EveryRequestTheHostSendsHasAResponder) {
    // These are plain commands, plus the parameter sets of which just one direction is expected,
    // so each contributes a single id.
    std::vector<std::uint16_t> sent{
        FeltrAIds::HCMSG_HW_REQ_INFO,           FeltrAIds::HCMSG_HW_START_UPDATEMSGS,
        FeltrAIds::HCMSG_HW_STOP_UPDATEMSGS,    FeltrAIds::HCMSG_MOT_REQ_USTATUSUPDATE,
        FeltrAIds::HCMSG_MOT_ACK_USTATUSUPDATE, FeltrAIds::HCMSG_MOD_IDENTIFY,
        FeltrAIds::HCMSG_HW_DISCONNECT,         FeltrAIds::HCMSG_MOT_SET_EEPROMPARAMS,
        FeltrAIds::HCMSG_MOT_MOVE_HOME,         FeltrAIds::HCMSG_MOT_MOVE_RELATIVE,
        FeltrAIds::HCMSG_MOT_MOVE_ABSOLUTE,     FeltrAIds::HCMSG_MOT_MOVE_VELOCITY,
        FeltrAIds::HCMSG_MOT_MOVE_JOG,          FeltrAIds::HCMSG_MOT_MOVE_STOP,
        FeltrASets::UniversalStatusBits.requestId, FeltrASets::PositionCounter.requestId,
        FeltrASets::RestoreFactoryDefaults.setId,  FeltrASets::LimitSwitchParamsGetter.requestId,
    };
    // These sets are both read and written by the host, so each adds two ids: 16 sets give 32,
    // which with the 18 above makes 50.
    for (const auto& set : {FeltrASets::ChannelEnableState, FeltrASets::ModuleDigitalOutputs,
                            FeltrASets::CurrentLoopParams, FeltrASets::GeneralMoveParams, FeltrASets::HomeParams,
                            FeltrASets::JogParams, FeltrASets::TesselIoTriggerParams, FeltrASets::TesselMmiParams,
                            FeltrASets::TesselPositionTriggerParams, FeltrASets::MotorOutputParams,
                            FeltrASets::MoveAbsoluteParams, FeltrASets::MoveRelativeParams,
                            FeltrASets::PositionLoopParams, FeltrASets::StageAxisParams,
                            FeltrASets::TrackSettleParams, FeltrASets::VelocityParams}) {
        sent.push_back(set.requestId);
        sent.push_back(set.setId);
    }
    const SimulatedQelDeviceFeatureGroup& responders = dynamic_cast<SimulatedFeltrA&>(*device_).Responders();
    for (const std::uint16_t id : sent) {
        EXPECT_THAT(responders.Answering(FeltrAKey(id, 0)), ::testing::Not(IsEmpty())) << std::hex << id;
    }
    EXPECT_THAT(responders.Answering(FeltrAKey(FeltrASets::LimitSwitchParamsSetter.setId, 0)), IsEmpty());
    // Two responders share this one request, and ElementsAre also fixes their order, so swapping
    // their rows in the table would fail here.
    EXPECT_THAT(responders.Answering(FeltrAKey(FeltrAIds::HCMSG_MOT_REQ_USTATUSUPDATE, 0)),
                ElementsAre("automatic status updates", "universal status"));
    // Every row answers something the host sends, and is listed once.
    const std::set<std::uint16_t> sentIds(sent.begin(), sent.end());
    std::set<std::string_view> names;
    // Equal sizes show that no row was dropped or added when the table was turned into responders,
    // so the loop below covers the whole table.
    ASSERT_EQ(responders.Responders().size(), SimulatedFeltrA::ResponderRows().size());
    for (const auto& responder : responders.Responders()) {
        // insert reports false in second when the name is already present, which is how a row
        // listed twice is found.
        EXPECT_TRUE(names.insert(responder.name).second) << responder.name;
        bool answersTheHost = false;
        // One matching key is enough: a responder may also listen for ids that are not in the
        // list.
        for (const FeltrAKey& key : responder.keys) {
            answersTheHost = answersTheHost || sentIds.contains(key.GetMessageId());
        }
        EXPECT_TRUE(answersTheHost) << responder.name;
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
