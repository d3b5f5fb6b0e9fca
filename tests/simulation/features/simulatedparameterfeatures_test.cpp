/*
 * Checks simulated device parameter features over their wire protocol, byte for byte. Each table
 * row supplies a message set, a record size and a factory; a parameterized fixture builds that one
 * feature over a store, connects it at device address 0x50 and writes raw packets into the stream.
 * A set must be stored silently, a request must return the stored bytes, and short or misdirected
 * packets must leave the value as it was. A last test compares the simulated message ids with the
 * descriptors of the host features, without sending a packet.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/features/drive/motoroutputparamsdevicefeature.h"
#include "devices/features/drive/potentiometerparamsdevicefeature.h"
#include "devices/features/drive/powerparamsdevicefeature.h"
#include "devices/features/drive/profilemodeparamsdevicefeature.h"
#include "devices/features/drive/tracksettleparamsdevicefeature.h"
#include "devices/features/io/avmodesdevicefeature.h"
#include "devices/features/io/buttonparamsdevicefeature.h"
#include "devices/features/io/encodercounterdevicefeature.h"
#include "devices/features/io/iotriggerparamsdevicefeature.h"
#include "devices/features/io/joystickparamsdevicefeature.h"
#include "devices/features/io/lcddisplayparamsdevicefeature.h"
#include "devices/features/io/lcdmoveparamsdevicefeature.h"
#include "devices/features/io/tesseliotriggerparamsdevicefeature.h"
#include "devices/features/io/tesselpositiontriggerparamsdevicefeature.h"
#include "devices/features/motion/bowindexdevicefeature.h"
#include "devices/features/motion/dcpidparamsdevicefeature.h"
#include "devices/features/motion/generalmoveparamsdevicefeature.h"
#include "devices/features/motion/homeparamsdevicefeature.h"
#include "devices/features/motion/jogparamsdevicefeature.h"
#include "devices/features/motion/moveabsoluteparamsdevicefeature.h"
#include "devices/features/motion/moverelativeparamsdevicefeature.h"
#include "devices/features/motion/velocityparamsdevicefeature.h"
#include "protocol/parametermessageset.h"
#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/simulatedavmodesdevicefeature.h"
#include "simulation/features/simulatedbowindexdevicefeature.h"
#include "simulation/features/simulatedbuttonparamsdevicefeature.h"
#include "simulation/features/simulateddcpidparamsdevicefeature.h"
#include "simulation/features/simulatedencodercounterdevicefeature.h"
#include "simulation/features/simulatedgeneralmoveparamsdevicefeature.h"
#include "simulation/features/simulatedhomeparamsdevicefeature.h"
#include "simulation/features/simulatediotriggerparamsdevicefeature.h"
#include "simulation/features/simulatedjogparamsdevicefeature.h"
#include "simulation/features/simulatedjoystickparamsdevicefeature.h"
#include "simulation/features/simulatedtesseliotriggerparamsdevicefeature.h"
#include "simulation/features/simulatedtesselmmiparamsdevicefeature.h"
#include "simulation/features/simulatedtesselpositiontriggerparamsdevicefeature.h"
#include "simulation/features/simulatedlcddisplayparamsdevicefeature.h"
#include "simulation/features/simulatedlcdmoveparamsdevicefeature.h"
#include "simulation/features/simulatedmotoroutputparamsdevicefeature.h"
#include "simulation/features/simulatedmoveabsoluteparamsdevicefeature.h"
#include "simulation/features/simulatedmoverelativeparamsdevicefeature.h"
#include "simulation/features/simulatedpotentiometerparamsdevicefeature.h"
#include "simulation/features/simulatedprofilemodeparamsdevicefeature.h"
#include "simulation/features/simulatedpowerparamsdevicefeature.h"
#include "simulation/features/simulatedstageaxisparamsdevicefeature.h"
#include "simulation/features/simulatedstepperloopparamsdevicefeature.h"
#include "simulation/features/simulatedtracksettleparamsdevicefeature.h"
#include "simulation/features/simulatedvelocityparamsdevicefeature.h"
#include "simulation/isimulatedrecordstores.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"
#include "support/simulatedmotorstore.h"

namespace Corvelin::MotionControl::Simulation::Features {
namespace {

namespace Sets = Protocol::Qel::HostControllerProtocol::ParameterMessageSets;
using Protocol::Qel::HostControllerProtocol::ParameterMessageSet;
using Testing::Bytes;
using Testing::ToHex;

// Every plain parameter value of a controller, as slots on one mutex.
class PlainParameterStore : private Testing::SimulatedStoreLock,
      public Features::SimulatedAvModesStoreSlot,
      public BowIndexStoreSlot,
      public ButtonParamsStoreSlot,
      public DcPidParamsStoreSlot,
      public EncoderCounterStoreSlot,
      public GeneralMoveParamsStoreSlot,
      public HomeParamsStoreSlot,
      public Features::SimulatedIoTriggerParamsStoreSlot,
      public JogParamsStoreSlot,
      public Features::SimulatedJoystickParamsStoreSlot,
      public TesselIoTriggerParamsStoreSlot,
      public TesselMmiParamsStoreSlot,
      public TesselPositionTriggerParamsStoreSlot,
      public Features::SimulatedLcdDisplayParamsStoreSlot,
      public Features::SimulatedLcdMoveParamsStoreSlot,
      public Features::SimulatedMotorOutputParamsStoreSlot,
      public MoveAbsoluteParamsStoreSlot,
      public MoveRelativeParamsStoreSlot,
      public PotentiometerParamsStoreSlot,
      public Features::SimulatedProfileModeParamsStoreSlot,
      public PowerParamsStoreSlot,
      public Features::SimulatedStageAxisParamsStoreSlot,
      public Features::SimulatedStepperLoopParamsStoreSlot,
      public Features::SimulatedTrackSettleParamsStoreSlot,
      public VelocityParamsStoreSlot {
public:
    // The lock is the first entry in the base list, and bases are constructed in that order, so
    // storeMutex exists before a slot receives it. Moving the lock behind the slots would hand
    // them a mutex that is not constructed yet. Each slot gets {} as its starting value, which the
    // tests read back rather than assume.
    PlainParameterStore()
        :
          SimulatedAvModesStoreSlot(storeMutex, {}),
          BowIndexStoreSlot(storeMutex, {}),
          ButtonParamsStoreSlot(storeMutex, {}),
          DcPidParamsStoreSlot(storeMutex, {}),
          EncoderCounterStoreSlot(storeMutex, {}),
          GeneralMoveParamsStoreSlot(storeMutex, {}),
          HomeParamsStoreSlot(storeMutex, {}),
          SimulatedIoTriggerParamsStoreSlot(storeMutex, {}),
          JogParamsStoreSlot(storeMutex, {}),
          SimulatedJoystickParamsStoreSlot(storeMutex, {}),
          TesselIoTriggerParamsStoreSlot(storeMutex, {}),
          TesselMmiParamsStoreSlot(storeMutex, {}),
          TesselPositionTriggerParamsStoreSlot(storeMutex, {}),
          SimulatedLcdDisplayParamsStoreSlot(storeMutex, {}),
          SimulatedLcdMoveParamsStoreSlot(storeMutex, {}),
          SimulatedMotorOutputParamsStoreSlot(storeMutex, {}),
          MoveAbsoluteParamsStoreSlot(storeMutex, {}),
          MoveRelativeParamsStoreSlot(storeMutex, {}),
          PotentiometerParamsStoreSlot(storeMutex, {}),
          SimulatedProfileModeParamsStoreSlot(storeMutex, {}),
          PowerParamsStoreSlot(storeMutex, {}),
          SimulatedStageAxisParamsStoreSlot(storeMutex, {}),
          SimulatedStepperLoopParamsStoreSlot(storeMutex, {}),
          SimulatedTrackSettleParamsStoreSlot(storeMutex, {}),
          VelocityParamsStoreSlot(storeMutex, {}) {}
};

// One row of the parameter table. The tests take the type-specific facts from here, so a single
// test body serves records of different shapes and sizes.
struct PlainCase {
    // Ends up in the generated test name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    std::string name;
    // Carries the set, request and get ids, and tells whether a channel word stands between header
    // and record.
    ParameterMessageSet ids;
    // Size in bytes of the record alone; the fixture adds the header and any channel word. It sets
    // the length of the full round trip and of the packet that is one byte short.
    std::size_t recordSize;
    // Rows are made before a fixture exists, so the feature is built later, from the store of the
    // fixture that runs the case. That store is passed by reference and has to outlive the
    // feature.
    std::function<std::unique_ptr<ISimulatedQelDeviceFeature>(PlainParameterStore&)> make;
};

// Feature and Record are given separately, and nothing here checks that they belong together.
// sizeof(Record) must equal the length of the record the feature answers with, otherwise the
// expected packet has the wrong length. With std::int32_t, for example, recordSize is 4.
template <class Feature, class Record>
PlainCase Row(const char* name, ParameterMessageSet ids) {
    // The lambda captures nothing, so rows can be copied freely, and the unique_ptr to Feature
    // converts to one to the interface on return.
    return {name, ids, sizeof(Record), [](PlainParameterStore& store) { return std::make_unique<Feature>(store); }};
}

// A new parameter needs its slot and initializer in PlainParameterStore and a row here; both
// parameterized tests below then run for it without further code. Feature, record and message set
// are paired by hand, so a row made from its neighbour needs all of them changed. The encoder
// counter has a bare 32-bit integer as its record instead of a struct.
std::vector<PlainCase> PlainCases() {
    return {
        Row<SimulatedAvModesDeviceFeature, ZORV_AvMode>("AvModes", Sets::AvModes),
        Row<SimulatedBowIndexDeviceFeature, ZORV_BowIndex>("BowIndex", Sets::BowIndex),
        Row<SimulatedButtonParamsDeviceFeature, ZORV_ButtonParams>("ButtonParams", Sets::ButtonParams),
        Row<SimulatedDcPidParamsDeviceFeature, ZORV_DcPidParams>("DcPidParams", Sets::DcPidParams),
        Row<SimulatedEncoderCounterDeviceFeature, std::int32_t>("EncoderCounter", Sets::EncoderCounter),
        Row<SimulatedGeneralMoveParamsDeviceFeature, ZORV_GeneralMoveParams>("GeneralMoveParams", Sets::GeneralMoveParams),
        Row<SimulatedHomeParamsDeviceFeature, ZORV_HomeParams>("HomeParams", Sets::HomeParams),
        Row<SimulatedIoTriggerParamsDeviceFeature, ZORV_IoTriggerParams>("IoTriggerParams", Sets::IoTriggerParams),
        Row<SimulatedJogParamsDeviceFeature, ZORV_JogParams>("JogParams", Sets::JogParams),
        Row<SimulatedJoystickParamsDeviceFeature, ZORV_JoystickParams>("JoystickParams", Sets::JoystickParams),
        Row<SimulatedTesselIoTriggerParamsDeviceFeature, ZORV_TesselIoTriggerParams>("TesselIoTriggerParams", Sets::TesselIoTriggerParams),
        Row<SimulatedTesselMmiParamsDeviceFeature, ZORV_TesselMmiParams>("TesselMmiParams", Sets::TesselMmiParams),
        Row<SimulatedTesselPositionTriggerParamsDeviceFeature, ZORV_TesselPositionTriggerParams>("TesselPositionTriggerParams", Sets::TesselPositionTriggerParams),
        Row<SimulatedLcdDisplayParamsDeviceFeature, ZORV_LcdDisplayParams>("LcdDisplayParams", Sets::LcdDisplayParams),
        Row<SimulatedLcdMoveParamsDeviceFeature, ZORV_LcdMoveParams>("LcdMoveParams", Sets::LcdMoveParams),
        Row<SimulatedMotorOutputParamsDeviceFeature, ZORV_MotorOutputParams>("MotorOutputParams", Sets::MotorOutputParams),
        Row<SimulatedMoveAbsoluteParamsDeviceFeature, ZORV_MoveAbsoluteParams>("MoveAbsoluteParams", Sets::MoveAbsoluteParams),
        Row<SimulatedMoveRelativeParamsDeviceFeature, ZORV_MoveRelativeParams>("MoveRelativeParams", Sets::MoveRelativeParams),
        Row<SimulatedPotentiometerParamsDeviceFeature, ZORV_PotentiometerParams>("PotentiometerParams", Sets::PotentiometerParams),
        Row<SimulatedProfileModeParamsDeviceFeature, ZORV_ProfileModeParams>("ProfileModeParams", Sets::ProfileModeParams),
        Row<SimulatedPowerParamsDeviceFeature, ZORV_PowerParams>("PowerParams", Sets::PowerParams),
        Row<SimulatedStageAxisParamsDeviceFeature, ZORV_StageAxisParams>("StageAxisParams", Sets::StageAxisParams),
        Row<SimulatedStepperLoopParamsDeviceFeature, ZORV_StepperLoopParams>("StepperLoopParams", Sets::StepperLoopParams),
        Row<SimulatedTrackSettleParamsDeviceFeature, ZORV_TrackSettleParams>("TrackSettleParams", Sets::TrackSettleParams),
        Row<SimulatedVelocityParamsDeviceFeature, ZORV_VelocityParams>("VelocityParams", Sets::VelocityParams)};
}

// Builds the six-byte header of a packet from host to device, with id and length low byte first.
// When data follows, the destination 0x50 is sent with its top bit set, as 0xD0. For example, id
// 0x0683 with 6 data bytes gives 83 06 06 00 D0 01. The length has two bytes on the wire, so
// dataLength must stay below 65536.
Bytes Header(std::uint16_t id, std::size_t dataLength, bool data) {
    return {std::byte(id & 0xFF), std::byte(id >> 8), std::byte(dataLength & 0xFF), std::byte(dataLength >> 8),
            std::byte{static_cast<unsigned char>(data ? 0xD0 : 0x50)}, std::byte{0x01}};
}

// Each test gets a fresh store, feature and group, so a value set in one case cannot reach
// another. The members depend on one another in the order they are declared.
class PlainParameterFeaturesTest : public ::testing::TestWithParam<PlainCase> {
protected:
    // The group is built in the body and connected last, when the objects it works with are ready.
    PlainParameterFeaturesTest() : feature_(GetParam().make(store_)) {
        // The group receives a raw pointer, so ownership stays with feature_.
        group_ = std::make_unique<Testing::TestSimulatedFeatureGroup>(
            info_, std::vector<ISimulatedQelDeviceFeature*>{feature_.get()});
        // This is the same address that Header writes into the destination byte; the two have to
        // change together.
        bed_.Connect(*group_, std::byte{0x50});
    }
    // The destructor body runs while the members still exist. The group, the feature and the store
    // are destroyed only afterwards, in that order.
    ~PlainParameterFeaturesTest() override { bed_.Disconnect(*group_); }

    // A failed ASSERT_EQ leaves only this function, not the test that called it: the failure is
    // recorded and the test body carries on.
    void Write(const Bytes& bytes) {
        ASSERT_EQ(bed_.stream->WriteBytes(bytes.data(), static_cast<unsigned>(bytes.size())), ResultCode::Success);
    }
    // What follows the header: the channel word where the row has one, then
    // the record.
    Bytes Data(const Bytes& record) const {
        // With a channel word the record 11 12 13 14 becomes 01 00 11 12 13 14, channel 1 with its
        // low byte first, so six bytes; without it the data is just the four record bytes. Sets
        // and expected replies both come through here, so they share one layout.
        Bytes data;
        if (GetParam().ids.withChannelWord) {
            data = {std::byte{0x01}, std::byte{0x00}};
        }
        data.insert(data.end(), record.begin(), record.end());
        return data;
    }
    // The header length is taken from the data really sent, channel word included. A shortened
    // record therefore still makes a complete packet, and the feature is tested on a record that
    // is too small, not on a broken stream.
    void WriteSet(const Bytes& record) {
        const Bytes data = Data(record);
        Bytes set = Header(GetParam().ids.setId, data.size(), true);
        set.insert(set.end(), data.begin(), data.end());
        Write(set);
    }
    // Both parameter bytes are zero, so no channel is named even for rows with a channel word; the
    // reply is still expected to name channel 1.
    Bytes Request() const { return Header(GetParam().ids.requestId, 0, false); }

    // Declared first and so destroyed last, after the group that was connected to it.
    Testing::SimulatedFeatureBed bed_;
    Testing::FixedHardwareInfoStore info_;
    // Must stay above feature_, because the constructor's initializer list already builds the
    // feature from it.
    PlainParameterStore store_;
    std::unique_ptr<ISimulatedQelDeviceFeature> feature_;
    std::unique_ptr<Testing::TestSimulatedFeatureGroup> group_;
};

// The order matters: the set is checked while the host has received nothing, so the single packet
// counted later can only be the reply to the request.
TEST_P(PlainParameterFeaturesTest, ARequestReturnsExactlyTheBytesSetAndTheSetSendsNothing) {
    const auto& row = GetParam();
    Bytes record(row.recordSize);
    // The bytes rise from 0x11, so a swapped, shifted or dropped byte shows in the comparison. A
    // four-byte record is 11 12 13 14, and up to 239 bytes no value is zero or repeated.
    for (std::size_t i = 0; i < record.size(); ++i) {
        record[i] = std::byte(0x11 + i);
    }
    WriteSet(record);
    EXPECT_EQ(bed_.host.Count(), 0u);

    Write(Request());
    ASSERT_EQ(bed_.host.Count(), 1u);
    const Bytes data = Data(record);
    // Starts from a host-to-device header with the get id; the two address bytes are then
    // replaced, because a reply travels the other way.
    Bytes expected = Header(row.ids.getId, data.size(), false);
    // Host address 0x01 with the top bit set, as data follows; the next byte is the device's own
    // address as the source.
    expected[4] = std::byte{0x81};
    expected[5] = std::byte{0x50};
    expected.insert(expected.end(), data.begin(), data.end());
    // Comparing hex text lets a failure show both packets as readable byte pairs.
    EXPECT_EQ(ToHex(bed_.host.Packets()[0]), ToHex(expected));
}

// The replies before and after serve as the probe of the stored value, so the test needs no
// knowledge of the starting value and fits each row.
TEST_P(PlainParameterFeaturesTest, ShortSetsAndForeignIdsChangeNothing) {
    const auto& row = GetParam();
    Write(Request());
    ASSERT_EQ(bed_.host.Count(), 1u);
    const Bytes before = bed_.host.Packets()[0];
    // 0xEE would show in the last reply if part of the short record were stored. sizeof is at
    // least 1, so the subtraction cannot wrap.
    WriteSet(Bytes(row.recordSize - 1, std::byte{0xEE}));  // one byte short
    // A set id without data must be dropped too, not taken as a set to zeros.
    Write(Header(row.ids.setId, 0, false));                 // header-only
    // The get id belongs to the reply the device sends; when it arrives at the device it must be
    // neither answered nor stored.
    Write(Header(row.ids.getId, 0, false));                 // not its request
    Write(Request());
    // A count of exactly 2 also proves that none of the three packets above was answered.
    ASSERT_EQ(bed_.host.Count(), 2u);
    EXPECT_EQ(ToHex(bed_.host.Packets()[1]), ToHex(before));
}

// The lambda names each case after its row, so a failing test ends in a name such as JogParams
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Plain, PlainParameterFeaturesTest, ::testing::ValuesIn(PlainCases()),
                         [](const ::testing::TestParamInfo<PlainCase>& param) { return param.param.name; });

// The simulated rows and the host's parameter features share their wire
// facts; this is where they would drift apart.
struct HostRow {
    std::string name;
    // The ids and the channel word flag as the host feature states them.
    MotionControl::Devices::Features::ParameterFeatureDescriptor host;
    // The same message set that the row of this name uses in PlainCases.
    ParameterMessageSet simulated;
};

TEST(SimulatedParameterRowsTest, AgreeWithTheHostDescriptors) {
    // The table holds the parameters of PlainCases except TesselMmiParams, StageAxisParams and
    // StepperLoopParams. Nothing derives it from PlainCases, so a new row has to be added by hand.
    // The arguments given to Descriptor matter here only as far as they change the ids or the
    // channel word flag, since nothing else is compared.
    const HostRow rows[] = {
        HostRow{"AvModes", MotionControl::Devices::Features::AvModesDeviceFeature::Descriptor(), Sets::AvModes},
        HostRow{"BowIndex", MotionControl::Devices::Features::BowIndexDeviceFeature::Descriptor(true), Sets::BowIndex},
        HostRow{"ButtonParams", MotionControl::Devices::Features::ButtonParamsDeviceFeature::Descriptor(0), Sets::ButtonParams},
        HostRow{"DcPidParams", MotionControl::Devices::Features::DcPidParamsDeviceFeature::Descriptor(), Sets::DcPidParams},
        HostRow{"EncoderCounter", MotionControl::Devices::Features::EncoderCounterDeviceFeature::Descriptor(), Sets::EncoderCounter},
        HostRow{"GeneralMoveParams", MotionControl::Devices::Features::GeneralMoveParamsDeviceFeature::Descriptor(), Sets::GeneralMoveParams},
        HostRow{"HomeParams", MotionControl::Devices::Features::HomeParamsDeviceFeature::Descriptor(), Sets::HomeParams},
        HostRow{"IoTriggerParams", MotionControl::Devices::Features::IoTriggerParamsDeviceFeature::Descriptor(1, 1), Sets::IoTriggerParams},
        HostRow{"JogParams", MotionControl::Devices::Features::JogParamsDeviceFeature::Descriptor(), Sets::JogParams},
        HostRow{"JoystickParams", MotionControl::Devices::Features::JoystickParamsDeviceFeature::Descriptor(), Sets::JoystickParams},
        HostRow{"TesselIoTriggerParams", MotionControl::Devices::Features::TesselIoTriggerParamsDeviceFeature::Descriptor({}), Sets::TesselIoTriggerParams},
        HostRow{"TesselPositionTriggerParams", MotionControl::Devices::Features::TesselPositionTriggerParamsDeviceFeature::Descriptor(), Sets::TesselPositionTriggerParams},
        HostRow{"LcdDisplayParams", MotionControl::Devices::Features::LcdDisplayParamsDeviceFeature::Descriptor(), Sets::LcdDisplayParams},
        HostRow{"LcdMoveParams", MotionControl::Devices::Features::LcdMoveParamsDeviceFeature::Descriptor(), Sets::LcdMoveParams},
        HostRow{"MotorOutputParams", MotionControl::Devices::Features::MotorOutputParamsDeviceFeature::Descriptor(), Sets::MotorOutputParams},
        HostRow{"MoveAbsoluteParams", MotionControl::Devices::Features::MoveAbsoluteParamsDeviceFeature::Descriptor(), Sets::MoveAbsoluteParams},
        HostRow{"MoveRelativeParams", MotionControl::Devices::Features::MoveRelativeParamsDeviceFeature::Descriptor(), Sets::MoveRelativeParams},
        HostRow{"PotentiometerParams", MotionControl::Devices::Features::PotentiometerParamsDeviceFeature::Descriptor(0), Sets::PotentiometerParams},
        HostRow{"ProfileModeParams", MotionControl::Devices::Features::ProfileModeParamsDeviceFeature::Descriptor(true), Sets::ProfileModeParams},
        HostRow{"PowerParams", MotionControl::Devices::Features::PowerParamsDeviceFeature::Descriptor(), Sets::PowerParams},
        HostRow{"TrackSettleParams", MotionControl::Devices::Features::TrackSettleParamsDeviceFeature::Descriptor(), Sets::TrackSettleParams},
        HostRow{"VelocityParams", MotionControl::Devices::Features::VelocityParamsDeviceFeature::Descriptor(), Sets::VelocityParams}};
    for (const HostRow& row : rows) {
        // One loop serves all rows, so without the trace a failure would show two numbers but not
        // the parameter they belong to.
        SCOPED_TRACE(row.name);
        // EXPECT rather than ASSERT lets the loop go on, so a single run reports each field that
        // differs in each row.
        EXPECT_EQ(row.host.setId, row.simulated.setId);
        EXPECT_EQ(row.host.requestId, row.simulated.requestId);
        EXPECT_EQ(row.host.getId, row.simulated.getId);
        // If the sides disagreed on this flag, the record would shift by two bytes: one side would
        // read the channel word as the start of the record.
        EXPECT_EQ(row.host.withChannelWord, row.simulated.withChannelWord);
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Features
