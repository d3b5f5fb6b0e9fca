// The simulated linear stage with its integrated stepper controller on a
// hand-driven tick source: what each of the six part numbers reports, how
// its store adjusts what the host writes and reports status writes, and its
// registration table against what the host's product sends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "protocol/commandids.h"
#include "protocol/parametermessageset.h"
#include "simulation/devices/simulatedambrel.h"
#include "simulation/devices/simulationfactory.h"
#include "simulation/simulatedmanualticksource.h"
#include "support/hexbytes.h"
#include "support/notificationrecorder.h"
#include "support/simulatedfeaturebed.h"

namespace Corvelin::MotionControl::Simulation::Devices {
namespace {

namespace AmbrelIds = Protocol::Qel::HostControllerProtocol::CommandIds;
namespace AmbrelSets = Protocol::Qel::HostControllerProtocol::ParameterMessageSets;
using AmbrelKey = MotionControl::Devices::QelProcessorKey;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds the JSON text by joining strings: "AMBREA" gives {"PartNumber": "AMBREA", "SerialNumber":
// 45000001}. The part number is not escaped, so it must hold no quotes or backslashes.
std::string AmbrelDescription(const std::string& partNumber, std::uint32_t serialNumber = 45000001) {
    return R"({"PartNumber": ")" + partNumber + R"(", "SerialNumber": )" + std::to_string(serialNumber) + "}";
}

class SimulatedAmbrelTest : public ::testing::Test {
protected:
    // Builds a device through the factory and, if that succeeds, attaches it to the bed's stream
    // so that bed_.Write reaches it. A refused description gives null, with the reason left in
    // refusal_ for the caller's ASSERT message.
    std::shared_ptr<ISimulatedQelDevice> Create(const std::string& partNumber) {
        SimulationFactory factory(SimulatedControllerContext{ticks_, bed_.log});
        // Cleared first so that a reason left by an earlier call is not shown for this one.
        refusal_.clear();
        auto device = factory.CreateSimulation(0, AmbrelDescription(partNumber), refusal_);
        if (device) {
            device->SetDataStream(bed_.stream);
        }
        return device;
    }
    // The cast to a reference throws std::bad_cast if the factory built another kind of device, so
    // a wrong type fails the test at once. The store belongs to the device, which must outlive the
    // returned reference.
    static SimulatedAmbrelStateStore& StoreOf(ISimulatedQelDevice& device) {
        return dynamic_cast<SimulatedAmbrel&>(device).GetStore();
    }

    Testing::SimulatedFeatureBed bed_;
    // Nothing moves by itself: simulated time passes when a test calls Tick, which keeps the
    // results independent of the machine's speed.
    std::shared_ptr<SimulatedManualTickSource> ticks_ = std::make_shared<SimulatedManualTickSource>();
    std::string refusal_;
};

struct AmbrelPartCase {
    const char* partNumber;
    std::int32_t maxPosition;
    // For example "00 00 0B 00 03 00" is type 0 and firmware 3.0.11, since 0x0B is 11; "00 00 03
    // 00 01 00" is type 0 and firmware 1.0.3.
    const char* typeAndFirmware;  // hardware type, then firmware minor, interim, major, 0
    std::uint16_t hardwareVersion;
};

TEST_F(SimulatedAmbrelTest, EachPartNumberSetsItsFirmwareHardwareVersionAndTravel) {
    // The travels are whole multiples of 61440000: one for AMBREA and AMBRELB, two for AMBREC and
    // AMBRELD, three for AMBRELE and four for AMBRELF. The first two rows differ from the rest in
    // firmware and hardware version.
    const AmbrelPartCase cases[] = {
        {"AMBREA", 61440000, "00 00 0B 00 03 00", 3},   {"AMBREC", 122880000, "00 00 0B 00 03 00", 3},
        {"AMBRELB", 61440000, "00 00 03 00 01 00", 4},  {"AMBRELD", 122880000, "00 00 03 00 01 00", 4},
        {"AMBRELE", 184320000, "00 00 03 00 01 00", 4}, {"AMBRELF", 245760000, "00 00 03 00 01 00", 4},
    };
    for (const AmbrelPartCase& c : cases) {
        SCOPED_TRACE(c.partNumber);
        const auto device = Create(c.partNumber);
        ASSERT_NE(device, nullptr) << refusal_;
        EXPECT_EQ(StoreOf(*device).GetMaxPosition(), c.maxPosition);
        EXPECT_FALSE(StoreOf(*device).GetHasRotaryActuator());

        // Message id 0x0005, low byte first, asks for the hardware information; 50 is the device's
        // address and 01 the host's.
        const auto replies = bed_.Write("05 00 00 00 50 01");
        ASSERT_EQ(replies.size(), 1u);
        const Testing::Bytes reply = Testing::Hex(replies[0]);
        // The length must be settled before the copy below, which reads a whole record from behind
        // the 6-byte header.
        ASSERT_EQ(reply.size(), 6u + 84u);
        ZORV_HardwareInfo info{};
        std::memcpy(&info, reply.data() + 6, sizeof(info));
        EXPECT_EQ(std::uint32_t{info.serialNumber}, 45000001u);
        // The part number exactly, never past the field's 8 bytes.
        std::string model(c.partNumber);
        // Pads with zero bytes, so the comparison covers the whole field: "AMBREA" needs two and
        // "AMBRELB" one.
        model.resize(8, '\0');
        EXPECT_EQ(std::string(info.partNumber, 8), model);
        // Offset 12 skips the 4-byte serial number and the 8-byte part number; the 6 bytes there
        // are the type (2) and the firmware (4).
        EXPECT_EQ(Testing::ToHex(reply.data() + 6 + 12, 6), c.typeAndFirmware);
        EXPECT_STREQ(info.notes, "QEL Stepper Motor Controller");
        EXPECT_EQ(std::uint16_t{info.hardwareVersion}, c.hardwareVersion);
        EXPECT_EQ(std::uint16_t{info.numberOfChannels}, 1u);

        const SimulatedDeviceInfo entry = device->GetDeviceInfo();
        EXPECT_EQ(+entry.deviceType, 13u);
        EXPECT_EQ(entry.description, "Linear Translation Stage with Integrated Stepper Controller");
        EXPECT_EQ(entry.partNumber, c.partNumber);
    }
}

TEST_F(SimulatedAmbrelTest, OnlyTheSixPartNumbersAreBuilt) {
    // The common stem alone, a valid name in lower case and, below, a valid name with one more
    // letter are all turned down, so neither prefixes nor other letter case match.
    EXPECT_EQ(Create("AMBREL"), nullptr);
    EXPECT_EQ(Create("ambrelf"), nullptr);
    EXPECT_EQ(SimulatedAmbrelPartNumbers::Find("AMBRELFX"), nullptr);
}

TEST_F(SimulatedAmbrelTest, StartsEnabledWithItsConstantsAndKeepsWhatItsFirmwareKeeps) {
    const auto device = Create("AMBRELF");
    ASSERT_NE(device, nullptr) << refusal_;
    SimulatedAmbrelStateStore& store = StoreOf(*device);
    // Bit 31 (0x80000000) is the channel's enabled bit; the other two set bits, 0x00300000, stay
    // when the channel is disabled further down.
    EXPECT_EQ(+store.GetStepperStatus().statusBits, 0x80300000u);
    EXPECT_EQ(store.GetChannelEnableState(), 1);
    const ZORV_ButtonParams buttons = store.GetButtonParams();
    // The record is compared as raw bytes, low byte first: 00 C0 D4 01 is 0x01D4C000, which is
    // 30720000, an eighth of this part's travel of 245760000.
    EXPECT_EQ(Testing::ToHex(reinterpret_cast<const std::byte*>(&buttons), sizeof buttons),
              "01 00 00 C0 D4 01 00 00 00 00 D0 07 D0 07");  // {1, 30720000, 0, 2000, 2000}
    EXPECT_EQ(std::int32_t{store.GetPotentiometerParams().knobVelocity1}, 109936640);

    ZORV_JogParams jog = store.GetJogParams();
    // A jog minimum velocity is stored as written, while a negative backlash distance, below, is
    // stored as 0.
    jog.minVelocity = 1000;
    store.SetJogParams(jog);
    EXPECT_EQ(std::uint32_t{store.GetJogParams().minVelocity}, 1000u);
    store.SetGeneralMoveParams({-1});
    EXPECT_EQ(std::int32_t{store.GetGeneralMoveParams().backlashDistance}, 0);

    // State 2 means disabled. The enable state and the status word must agree, so the write clears
    // bit 31: 0x80300000 becomes 0x00300000.
    store.SetChannelEnableState(2);
    EXPECT_EQ(+store.GetStepperStatus().statusBits, 0x00300000u);
    EXPECT_EQ(store.GetChannelEnableState(), 2);
}

TEST_F(SimulatedAmbrelTest, EveryStatusWriteDropsSettledAndRaisesStepperStatusChanged) {
    const auto device = Create("AMBREA");
    ASSERT_NE(device, nullptr) << refusal_;
    SimulatedAmbrelStateStore& store = StoreOf(*device);
    Testing::NotificationRecorder recorder;
    // The recorder is declared after the device and so is destroyed before it. It has to be
    // unregistered at the end of the test, or the provider would be left with a dangling pointer.
    store.GetNotificationProvider().RegisterNotificationConsumer(&recorder);
    // Sets up position 5, encoder count 7 and the settled bit 0x2000, so that the next write shows
    // which of these it replaces.
    store.SetStepperStatus({5, 7, 0x80302000u});
    EXPECT_EQ(recorder.Count(ZORV_NotificationId_StepperStatusChanged), 0u) << "a stepper write raises nothing";

    // The two status records share one store. Position 100 replaces 5, the encoder count stays 7,
    // and 0x80302000 loses 0x2000 to become 0x80300000. The 3 and the 4 are not kept: the
    // universal record reads back with zeros in their place.
    store.SetUniversalStatus({100, 3, 4, 0x80302000u});
    const ZORV_StepperStatus status = store.GetStepperStatus();
    EXPECT_EQ(std::int32_t{status.position}, 100);
    EXPECT_EQ(std::int32_t{status.encoderCount}, 7) << "the encoder count is the stepper record's";
    EXPECT_EQ(+status.statusBits, 0x80300000u);
    const ZORV_UniversalStatus universal = store.GetUniversalStatus();
    EXPECT_EQ(Testing::ToHex(reinterpret_cast<const std::byte*>(&universal), sizeof universal),
              "64 00 00 00 00 00 00 00 00 00 30 80");
    EXPECT_THAT(recorder.Entries(), ::testing::SizeIs(1));
    EXPECT_EQ(+recorder.Entries()[0].id, ZORV_NotificationId_StepperStatusChanged);
    EXPECT_EQ(+recorder.Entries()[0].param1, 0u);
    EXPECT_EQ(+recorder.Entries()[0].param2, 0u);

    // The engine's idle tick writes too: still no settled bit.
    ticks_->Tick();
    EXPECT_EQ(store.GetStepperStatus().statusBits & 0x2000u, 0u);
    // One notification came from the write above, so a count of two or more shows that the tick
    // raised at least one itself.
    EXPECT_GE(recorder.Count(ZORV_NotificationId_StepperStatusChanged), 2u);
    store.GetNotificationProvider().UnregisterNotificationConsumer(&recorder);
}

TEST_F(SimulatedAmbrelTest, AnAbsoluteMoveChangesWhatTheStatusReports) {
    const auto device = Create("AMBRELF");
    ASSERT_NE(device, nullptr) << refusal_;
    // Message 0x0453 with 6 data bytes. D0 is address 50 with the 0x80 flag that marks a packet
    // with data; then follow channel 1 and position 00 10 00 00, which is 0x1000 or 4096.
    bed_.Write("53 04 06 00 D0 01 01 00 00 10 00 00");  // absolute move to 4096
    // The bound of 100 ticks turns a move that never arrives into a failed check below instead of
    // an endless loop.
    for (int tick = 0; tick < 100 && StoreOf(*device).GetStepperStatus().position != 4096; ++tick) {
        ticks_->Tick();
    }
    EXPECT_EQ(std::int32_t{StoreOf(*device).GetStepperStatus().position}, 4096);
    const auto replies = bed_.Write("80 04 01 00 50 01");
    ASSERT_EQ(replies.size(), 1u);
    // 0x0481, channel 1, position 4096, encoder 0, status bits.
    EXPECT_THAT(replies[0], ::testing::StartsWith("81 04 0E 00 81 50 01 00 00 10 00 00 00 00 00 00"));
}

// What the host's integrated stage sends on connect and in use: each needs
// a responder; the limit-switch set has none (the host has no setter).
TEST_F(SimulatedAmbrelTest, EveryRequestTheHostSendsHasAResponder) {
    const auto device = Create("AMBRELD");
    ASSERT_NE(device, nullptr) << refusal_;
    // Collects the ids that are then used in both directions: each must have a responder, and each
    // responder must answer at least one of them. An id left out here can make a sound responder
    // look useless. There are 15 single ids, and the 9 parameter sets below add two each, 33 in
    // all.
    std::vector<std::uint16_t> sent{
        AmbrelIds::HCMSG_HW_REQ_INFO,          AmbrelIds::HCMSG_HW_START_UPDATEMSGS,
        AmbrelIds::HCMSG_HW_STOP_UPDATEMSGS,   AmbrelIds::HCMSG_MOT_REQ_STATUSUPDATE,
        AmbrelIds::HCMSG_MOD_IDENTIFY,         AmbrelIds::HCMSG_HW_DISCONNECT,
        AmbrelIds::HCMSG_MOT_MOVE_HOME,        AmbrelIds::HCMSG_MOT_MOVE_RELATIVE,
        AmbrelIds::HCMSG_MOT_MOVE_ABSOLUTE,    AmbrelIds::HCMSG_MOT_MOVE_VELOCITY,
        AmbrelIds::HCMSG_MOT_MOVE_JOG,         AmbrelIds::HCMSG_MOT_MOVE_STOP,
        AmbrelSets::UniversalStatusBits.requestId, AmbrelSets::PositionCounter.requestId,
        AmbrelSets::LimitSwitchParamsGetter.requestId,
    };
    for (const auto& set : {AmbrelSets::ButtonParams, AmbrelSets::ChannelEnableState, AmbrelSets::GeneralMoveParams,
                            AmbrelSets::HomeParams, AmbrelSets::JogParams, AmbrelSets::MoveAbsoluteParams,
                            AmbrelSets::MoveRelativeParams, AmbrelSets::PotentiometerParams,
                            AmbrelSets::VelocityParams}) {
        // A parameter set needs both its request and its set message answered, so leaving either
        // out of the table is noticed.
        sent.push_back(set.requestId);
        sent.push_back(set.setId);
    }
    // Refers to the table inside the device, so the device has to stay alive while it is used.
    const SimulatedQelDeviceFeatureGroup& responders = dynamic_cast<SimulatedAmbrel&>(*device).Responders();
    for (const std::uint16_t id : sent) {
        EXPECT_THAT(responders.Answering(AmbrelKey(id, 0)), ::testing::Not(IsEmpty())) << std::hex << id;
    }
    EXPECT_THAT(responders.Answering(AmbrelKey(AmbrelSets::LimitSwitchParamsSetter.setId, 0)), IsEmpty());
    EXPECT_THAT(responders.Answering(AmbrelKey(AmbrelIds::HCMSG_MOT_REQ_STATUSUPDATE, 0)),
                ElementsAre("stepper status"));
    // 23 responders (the hardware information among them), each listed once
    // and each answering something the host sends.
    ASSERT_EQ(SimulatedAmbrel::ResponderRows().size(), 23u);
    // The built group must have as many responders as the static rows, so no row was dropped or
    // added while the device was made. A new responder needs the count above changed as well.
    ASSERT_EQ(responders.Responders().size(), SimulatedAmbrel::ResponderRows().size());
    const std::set<std::uint16_t> sentIds(sent.begin(), sent.end());
    std::set<std::string_view> names;
    for (const auto& responder : responders.Responders()) {
        // insert reports false in second when the name is already there, which is how a row listed
        // twice is found.
        EXPECT_TRUE(names.insert(responder.name).second) << responder.name;
        // The reverse check: one matching key is enough, since a responder may also take messages
        // that are not in the list.
        bool answersTheHost = false;
        for (const AmbrelKey& key : responder.keys) {
            answersTheHost = answersTheHost || sentIds.contains(key.GetMessageId());
        }
        EXPECT_TRUE(answersTheHost) << responder.name;
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
