// The three-axis compact inertial stage controller on a scripted inertial
// controller, what the product table does not cover: its axes (their
// member table, accessors, items and settings), each axis's channel on the
// wire and which replies it takes, an axis's status modes and what it
// refuses before a stage; the main unit's status mode and its settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "devices/devicefeaturegroup.h"
#include "devices/featurelookup.h"
#include "devices/features/framework/ipersistparamsdevicefeature.h"
#include "devices/features/motion/imovehomedevicefeature.h"
#include "devices/features/motion/imovestopdevicefeature.h"
#include "devices/features/motion/imovesyncarraydevicefeature.h"
#include "devices/features/piezo/ipositioncontrolmodedevicefeature.h"
#include "devices/features/piezoinertialmotor/iclosedloopparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/iethernetparamsdevicefeature.h"
#include "devices/igetsubchannelobjects.h"
#include "devices/products/zubrb.h"
#include "devices/qeldevicefactory.h"
#include "devices/qelsubchannel.h"
#include "support/hexbytes.h"
#include "support/scripteddevicebed.h"
#include "support/scriptedinertial.h"
#include "support/scriptedproduct.h"
#include "support/threadcensus.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
namespace PIM = Features::PiezoInertialMotor;

// Takes the module interface that the main unit and its axes share, so one helper serves both. It
// is for features that must be there, since it returns a reference; use ZubrBLookup where a
// feature may be absent.
template <typename Feature>
Feature& ZubrBFind(IQelModule& module) {
    Feature* feature = nullptr;
    EXPECT_EQ(FindFeature<Feature>(module, feature), ResultCode::Success);
    return *feature;
}

// Gives back the lookup's result and drops the pointer, which lets a test state that a feature is
// not supported without touching it.
template <typename Feature>
ResultCode ZubrBLookup(IQelModule& module) {
    Feature* feature = nullptr;
    return FindFeature<Feature>(module, feature);
}

std::vector<ZORV_StatusItemId> ZubrBItemIds(IQelModule& module) {
    auto& items = ZubrBFind<Features::IStatusItemsDeviceFeature>(module);
    std::vector<ZORV_StatusItem> records(32);
    std::uint16_t returned = 0;
    // The first record is passed by reference and stands for the start of the array. The capacity
    // of 32 exceeds the 24 items an axis is expected to have, so a surplus item would appear in
    // the list.
    EXPECT_EQ(items.GetStatusItems(0, 32, records[0], returned), ResultCode::Success);
    std::vector<ZORV_StatusItemId> ids;
    for (std::uint16_t i = 0; i < returned; ++i) {
        // Packed record: copy the field before it is bound to a reference.
        const ZORV_StatusItemId id = records[i].id;
        ids.push_back(id);
    }
    return ids;
}

// The name=value lines of a module's text export, in order.
std::vector<std::string> ZubrBSettingLines(IQelModule& module) {
    std::string text;
    EXPECT_EQ(ZubrBFind<Features::ISettingsDeviceFeature>(module).GetSettings(
                  text, ZORV_SettingStringFormat_SemiStructured, true),
              ResultCode::Success);
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        // A line without an equals sign holds no setting and is left out.
        if (line.find('=') != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> ZubrBNames(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        // Cuts at the first equals sign, so one inside a value does not disturb the name.
        names.push_back(line.substr(0, line.find('=')));
    }
    return names;
}

// A ZubrB from the library's factory at 0x50 on a scripted inertial
// controller holding a stage on each axis, connected with `modes`.
class ZubrBTest : public ::testing::Test {
protected:
    // The modes are a parameter because the whole connect happens in this constructor; a derived
    // fixture that changed them afterwards would be too late. The default lets the connect
    // identify the stages and load the parameters.
    explicit ZubrBTest(ZORV_OperatingMode modes = ZORV_OperatingMode_SendEndOfMoveMessages) : bed(false) {
        Testing::ScriptInertialStage(bed.controller, Testing::ZubrBFields(),
                                     Testing::InertialStageAxisRecord());
        auto info = std::make_shared<ZORV_DeviceInfo>();
        info->deviceType = 19;
        std::snprintf(info->device, sizeof(info->device), "%s", "129000001");
        ResultCode result = ResultCode::Fail;
        device = factory.Create(info, std::byte{0x50}, bed.stream, bed.stream, modes,
                                Testing::InertialHardwareInfo(Testing::ZubrBFields()), result);
        EXPECT_EQ(result, ResultCode::Success);
        EXPECT_EQ(device->SetOperatingModes(modes), ResultCode::Success);
        // If the device does not offer subchannels the list stays empty, and at() in Axis() then
        // throws instead of reading past the end.
        if (auto* owner = dynamic_cast<IGetSubchannelObjects*>(device.get())) {
            axes = owner->GetSubchannelObjects();
        }
        // Called for its side effect: it moves the mark past the connect's packets, so each test
        // starts with nothing pending.
        Since();
    }
    // Ends the device while the stream is still there. The axes are held separately and go later,
    // with the members.
    ~ZubrBTest() override { device.reset(); }

    // Axes count from 1 as on the controller. A number of 0 wraps round to a huge index, which
    // at() rejects, and the cast to a reference throws if the object is of another type.
    QelSubchannel& Axis(std::size_t number) { return dynamic_cast<QelSubchannel&>(*axes.at(number - 1)); }

    // What was written since the connect (or the last call).
    std::vector<std::string> Since() {
        // Unlike a fixed baseline, the mark advances with each call, so a packet is reported once.
        // Call it to discard traffic before a step whose own packets are to be checked.
        const auto written = bed.journal->Written();
        std::vector<std::string> since(written.begin() + static_cast<std::ptrdiff_t>(seen), written.end());
        seen = written.size();
        return since;
    }

    // Hands a packet from the controller to the stream at once.
    void Deliver(const Bytes& packet) {
        bed.stream->WriteSimulatorResponseBytes(packet.data(), static_cast<unsigned>(packet.size()));
    }

    Testing::ScriptedDeviceBed bed;
    QelDeviceFactory factory{bed.log, nullptr};
    std::shared_ptr<IQelDevice> device;
    // Shared ownership: an axis stays alive here even when the device has been shut down or
    // released, which the polling test relies on.
    std::vector<std::shared_ptr<IQelSubchannel>> axes;
    std::size_t seen = 0;
};

TEST_F(ZubrBTest, EachAxisIsItsOwnTableOfAccessorsItemsAndSettings) {
    ASSERT_EQ(axes.size(), 3u);
    // Checked while compiling, so a feature entered in the table under a wrong role fails the
    // build and not a test run.
    static_assert(FirstRoleMistake(ZubrBSubchannelDeviceFeatures::Table()) == NoRoleMistake);
    for (std::size_t number = 1; number <= 3; ++number) {
        SCOPED_TRACE(number);
        EXPECT_NE(dynamic_cast<ZubrBSubchannel*>(&Axis(number)), nullptr);
        // The store's 23, then the rich response's one.
        EXPECT_THAT(ZubrBItemIds(Axis(number)), ElementsAre(51, 22, 6, 5, 44, 40, 45, 41, 9, 26, 28, 11, 21, 12, 66,
                                                            65, 47, 49, 64, 67, 53, 0, 24, 56));
    }
    // One axis stands for all three from here on; the loop above has compared their types and
    // items.
    QelSubchannel& axis = Axis(2);
    // The roles are read from the concrete group, which the published interface does not show,
    // hence the cast and the null check before its use.
    const auto* group = dynamic_cast<const DeviceFeatureGroup*>(axis.GetPublishedDeviceFeatureGroup());
    ASSERT_NE(group, nullptr);
    // The single-axis controller's 35 published features but the unit's
    // four (hardware information, disconnect, identify, Ethernet).
    EXPECT_EQ(group->GetRoles().published.size(), 31u);
    // Its processors and notifiers likewise: the single-axis controller's
    // 26 and 27 but the unit's five and four.
    EXPECT_EQ(group->GetRoles().messageProcessors.size(), 21u);
    EXPECT_EQ(group->GetRoles().notificationProviders.size(), 23u);
    EXPECT_EQ(group->GetRoles().settingsProviders.size(), 9u);
    EXPECT_EQ(group->GetRoles().parameterLoaders.size(), 9u);
    // The four features that belong to the controller as a whole are refused on an axis, so a
    // caller has to ask the main unit for them.
    EXPECT_EQ(ZubrBLookup<Features::IHardwareInfoDeviceFeature>(axis), ResultCode::FunctionNotSupported);
    EXPECT_EQ(ZubrBLookup<Features::IIdentifyDeviceFeature>(axis), ResultCode::FunctionNotSupported);
    EXPECT_EQ(ZubrBLookup<Features::IDisconnectDeviceFeature>(axis), ResultCode::FunctionNotSupported);
    EXPECT_EQ(ZubrBLookup<PIM::IEthernetParamsDeviceFeature>(axis), ResultCode::FunctionNotSupported);
    // The synchronised move spans axes and is not offered on a single one; its constants are among
    // the main unit's settings.
    EXPECT_EQ(ZubrBLookup<Features::IMoveSyncArrayDeviceFeature>(axis), ResultCode::FunctionNotSupported);
    // Saving parameters, in contrast, is available on each axis.
    EXPECT_EQ(ZubrBLookup<Features::IPersistParamsDeviceFeature>(axis), ResultCode::Success);
    // Its nine providers' settings: the single-axis controller's but the
    // Ethernet ones.
    EXPECT_THAT(ZubrBNames(ZubrBSettingLines(axis)), ElementsAreArray(std::vector<std::string>{
                                                         "amplifierOutput.forwardAmplifierLevel",
                                                         "amplifierOutput.mode",
                                                         "amplifierOutput.reverseAmplifierLevel", "analogIn.gain",
                                                         "analogIn.offset", "analogOut.gain", "analogOut.offset",
                                                         "controlLoops.position.derivative",
                                                         "controlLoops.position.integral",
                                                         "controlLoops.position.proportional",
                                                         "jog.closedLoopAcceleration", "jog.closedLoopMaxVelocity",
                                                         "jog.closedLoopStepSize", "jog.mode",
                                                         "jog.openLoopAcceleration", "jog.openLoopMaxVelocity",
                                                         "jog.openLoopStepSize", "move.abnormalMoveDetection",
                                                         "move.acceleration", "move.maxVelocity",
                                                         "move.presetClosedLoopPosition",
                                                         "move.presetOpenLoopPosition", "stage.countsPerUnit",
                                                         "stage.maxAcceleration", "stage.maxDeceleration",
                                                         "stage.maxPosition", "stage.maxVelocity",
                                                         "stage.minPosition", "stage.partNumber",
                                                         "stage.serialNumber", "stage.stageAxisId",
                                                         "stage.stageProductId", "triggerIn.mode",
                                                         "triggerIn.polarity",
                                                         "triggeredMove.absolutePosition1OnFall",
                                                         "triggeredMove.absolutePosition1OnRise",
                                                         "triggeredMove.absolutePosition2OnFall",
                                                         "triggeredMove.absolutePosition2OnRise",
                                                         "triggeredMove.relativeDistanceOnFall",
                                                         "triggeredMove.relativeDistanceOnRise"}));
}

// A closed-loop record whose maximum velocity is `velocity`.
Bytes ZubrBClosedLoopRecord(std::uint32_t velocity) {
    // The other fields are zero, so the velocity is the one value that tells two records apart.
    // The bytes are the structure's own memory, which serves as the payload on a little-endian
    // host.
    ZORV_PZIM_ClosedLoopParams record{};
    record.maxVelocity = velocity;
    Bytes bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

// A wait of 0 ms leaves no time for a reply, so the value is what the axis holds already. Reading
// it before and after a delivery shows whether the axis took the reply.
std::uint32_t ZubrBCachedVelocity(QelSubchannel& axis) {
    ZORV_PZIM_ClosedLoopParams record{};
    EXPECT_EQ(ZubrBFind<PIM::IClosedLoopParamsDeviceFeature>(axis).GetClosedLoopParams(&record, 0ms),
              ResultCode::Success);
    // Copied out of the record first, so that the caller gets a plain value and nothing refers to
    // the field.
    const std::uint32_t velocity = record.maxVelocity;
    return velocity;
}

TEST_F(ZubrBTest, EveryAxisSpeaksOnItsOwnChannelBitAndTakesOnlyRepliesOfIt) {
    struct ZubrBChannelCase {
        std::size_t number;
        const char* bit;
    };
    // The bit is 1 shifted left by the axis number minus 1, giving 01, 02 and 04. Axis 3 tells a
    // bit from a number: it is 3 to the caller but 04 on the wire.
    for (const ZubrBChannelCase each : {ZubrBChannelCase{1, "01"}, ZubrBChannelCase{2, "02"}, ZubrBChannelCase{3, "04"}}) {
        SCOPED_TRACE(each.number);
        QelSubchannel& axis = Axis(each.number);
        std::int64_t logical = 0;
        ASSERT_TRUE(axis.GetLogicalChannelNumber(logical));
        EXPECT_EQ(logical, static_cast<std::int64_t>(each.number));
        auto& loop = ZubrBFind<PIM::IClosedLoopParamsDeviceFeature>(axis);
        ZORV_PZIM_ClosedLoopParams record{};
        // With time to wait, the call sends the request and takes the scripted answer. This
        // request is the first of the two packets compared below.
        EXPECT_EQ(loop.GetClosedLoopParams(&record, 2s), ResultCode::Success);
        // Four different bytes, so the order in which they are written can be seen: 04 03 02 01.
        record.maxVelocity = 0x01020304;
        EXPECT_EQ(loop.SetClosedLoopParams(record), ResultCode::Success);
        // The request is a short packet with the block 39 and the axis bit in its header. The
        // write has a payload of 0x18, or 24, bytes: two for the block, two for the channel word
        // and 20 for the record. Its destination D0 is 0x50 with 0x80 added to mark the payload.
        EXPECT_THAT(Since(), ElementsAre(std::string("C1 08 39 ") + each.bit + " 50 01",
                                         std::string("C0 08 18 00 D0 01 39 00 ") + each.bit +
                                             " 00 04 03 02 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
    }

    // Replies by channel word: an axis takes those whose word has its bit
    // set, so one naming two bits reaches both, and one naming none nobody.
    struct ZubrBReplyCase {
        std::uint8_t channel;
        std::vector<bool> taken;
    };
    // The order matters for what the axes hold. After the first three replies they hold 1001, 1002
    // and 1004; the reply for channel 3 turns the first two into 1003 and leaves 1004, and the one
    // for channel 0 changes nothing.
    const std::vector<ZubrBReplyCase> replies{
        {1, {true, false, false}}, {2, {false, true, false}}, {4, {false, false, true}},
        {3, {true, true, false}}, {0, {false, false, false}}};
    for (const ZubrBReplyCase& reply : replies) {
        SCOPED_TRACE(int{reply.channel});
        // Different for each reply, so a value taken from the wrong one cannot pass for the right
        // one.
        const std::uint32_t velocity = 1000u + reply.channel;
        std::vector<std::uint32_t> before;
        for (std::size_t number = 1; number <= 3; ++number) {
            // Read before the delivery, because an axis that must ignore the reply is compared
            // with its own earlier value and not with a constant.
            before.push_back(ZubrBCachedVelocity(Axis(number)));
        }
        // The delivery is handled before the call returns, so the values can be read straight
        // after it without waiting.
        Deliver(Testing::InertialBlockReply(0x50, 0x39, reply.channel, ZubrBClosedLoopRecord(velocity), true));
        for (std::size_t number = 1; number <= 3; ++number) {
            EXPECT_EQ(ZubrBCachedVelocity(Axis(number)), reply.taken[number - 1] ? velocity : before[number - 1])
                << "axis " << number;
        }
    }
}

TEST_F(ZubrBTest, AStatusPushUpdatesEachAxisFromItsOwnBlock) {
    // One packet carries three blocks, each led by its channel bit 1, 2 or 4. The positions 100,
    // 200 and 300 are 100 times the axis number, so an axis that read a neighbour's block would
    // give a different figure.
    Deliver(Testing::InertialStatusPush(0x50, {{1, 100, 0x80000000}, {2, 200, 0x80000000}, {4, 300, 0x80000000}}));
    for (std::size_t number = 1; number <= 3; ++number) {
        ZORV_StatusItem item{};
        EXPECT_EQ(ZubrBFind<Features::IStatusItemsDeviceFeature>(Axis(number))
                      .GetStatusItem(ZORV_StatusItemId_Position, item),
                  ResultCode::Success);
        // The braces make a 64-bit copy of the field, so that the macro holds no reference into
        // the record.
        EXPECT_EQ(std::int64_t{item.value.integerValue}, 100 * static_cast<std::int64_t>(number)) << number;
    }
}

TEST_F(ZubrBTest, AnAxisPollsItsOwnStatusAndCannotSwitchTheControllersMessages) {
    QelSubchannel& axis = Axis(3);
    auto& mode = ZubrBFind<Features::IStatusModeDeviceFeature>(axis);
    // Pushed status belongs to the whole controller, so an axis refuses it and sends nothing; the
    // main unit is where it can be switched.
    EXPECT_EQ(mode.SetStatusMode(ZORV_OperatingMode_StatusPushedByController), ResultCode::FunctionNotSupported);
    EXPECT_THAT(Since(), IsEmpty());
    // Polling asks the axis's own status every 250 ms.
    EXPECT_EQ(mode.SetStatusMode(ZORV_OperatingMode_AutomaticStatusPolling), ResultCode::Success);
    // The limit of 60 s matters only on failure. With an interval of 250 ms the loop normally ends
    // well within a second.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    std::vector<std::string> polls;
    while (polls.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        // Since() hands over each packet once, so polls found in one round are not counted again
        // in the next.
        for (const std::string& written : Since()) {
            polls.push_back(written);
        }
        std::this_thread::sleep_for(10ms);
    }
    // Polling has to stop before the next checks, which expect exact packets; a late poll would
    // otherwise turn up among them.
    EXPECT_EQ(mode.SetStatusMode(ZORV_OperatingMode_ManualStatusPolling), ResultCode::Success);
    // Asserted, since the two lines below index the list.
    ASSERT_GE(polls.size(), 2u);
    // The 04 in the third place is the bit of axis 3, so the poll asks for this axis alone.
    EXPECT_EQ(polls[0], "E0 08 04 00 50 01");
    EXPECT_EQ(polls[1], "E0 08 04 00 50 01");

    // The position-control modes: 1 to 4, checked before anything is sent.
    Since();
    auto& control = ZubrBFind<Features::Piezo::IPositionControlModeDeviceFeature>(axis);
    // 5 is the first value above the range. The answer is DeviceNotSupported, not InvalidArgument,
    // and no packet follows.
    EXPECT_EQ(control.SetPositionControlMode(5, 0ms), ResultCode::DeviceNotSupported);
    EXPECT_THAT(Since(), IsEmpty());
    EXPECT_EQ(control.SetPositionControlMode(3, 0ms), ResultCode::Success);
    // The third byte is the axis bit 04 and the fourth is the mode 03 that was asked for.
    EXPECT_THAT(Since(), ElementsAre("40 06 04 03 50 01"));
}

TEST_F(ZubrBTest, AnAxisLeftPollingStopsPollingWhenItsDeviceShutsDown) {
    // Taken before polling begins, so that the timer's thread counts as one started since.
    const Testing::ThreadCensus census;
    auto& mode = ZubrBFind<Features::IStatusModeDeviceFeature>(Axis(2));
    ASSERT_EQ(mode.SetStatusMode(ZORV_OperatingMode_AutomaticStatusPolling), ResultCode::Success);
    // Without a thread to end, the wait below would pass and prove nothing.
    ASSERT_FALSE(census.StartedThreads().empty()) << "no polling timer started";

    // The axes outlive the device here, as a handle in use holds one; each
    // poll calls into its axis, however long that lives.
    device->ShutdownDevice(false);
    EXPECT_TRUE(census.WaitUntilStartedThreadsEnd()) << "the axis still polls";
    // The axis can still be called after the shutdown, and asking it to stop once more succeeds.
    EXPECT_EQ(mode.SetStatusMode(ZORV_OperatingMode_ManualStatusPolling), ResultCode::Success);
}

TEST_F(ZubrBTest, TheMainUnitSwitchesStatusMessagesNeverPollsAndHoldsTheSynchronisedMoveConstants) {
    auto& mode = ZubrBFind<Features::IStatusModeDeviceFeature>(*device);
    // The main unit refuses to poll, as an axis refuses pushed status, but here the refusal comes
    // with a packet: the message that stops the controller's updates.
    EXPECT_EQ(mode.SetStatusMode(ZORV_OperatingMode_AutomaticStatusPolling), ResultCode::FunctionNotSupported);
    EXPECT_THAT(Since(), ElementsAre("12 00 01 00 50 01"));
    // Moves and status items exist per axis, so the main unit offers neither and callers must go
    // through a subchannel.
    EXPECT_EQ(ZubrBLookup<Features::IMoveHomeDeviceFeature>(*device), ResultCode::FunctionNotSupported);
    EXPECT_EQ(ZubrBLookup<Features::IStatusItemsDeviceFeature>(*device), ResultCode::FunctionNotSupported);
    // Constants loaded without asking; an all-zero Ethernet record.
    EXPECT_THAT(ZubrBSettingLines(*device),
                ElementsAre("move.numberOfTimePositionsArrays=1", "move.timePositionsArraysMaxEntryCount=60000",
                            "move.updateInterval=102400", "network.ipv4Address=0.0.0.0",
                            "network.ipv4AddressAssignmentMode=0", "network.ipv4GatewayAddress=0.0.0.0",
                            "network.ipv4SubnetMask=0.0.0.0"));
}

// Opened without identifying the stages.
class ZubrBNoStageTest : public ZubrBTest {
protected:
    // Handed to the base constructor, which has already finished connecting by the time this body
    // runs.
    ZubrBNoStageTest() : ZubrBTest(ZORV_OperatingMode_DoNotAutoSetConnectedProduct) {}
};

TEST_F(ZubrBNoStageTest, AnAxisRefusesToHomeUnsentButStillStops) {
    QelSubchannel& axis = Axis(3);
    // Homing needs to know the stage, so the axis refuses before it writes anything.
    EXPECT_EQ(ZubrBFind<Features::IMoveHomeDeviceFeature>(axis).MoveHome(0ms), ResultCode::ConnectedProductNotSet);
    EXPECT_THAT(Since(), IsEmpty());
    EXPECT_EQ(ZubrBFind<Features::IMoveStopDeviceFeature>(axis).MoveStop(Features::MoveStopMode::Immediate, 0ms),
              ResultCode::Success);
    // Sent without a stage, and to this axis alone: the third byte is its bit 04.
    EXPECT_THAT(Since(), ElementsAre("65 04 04 01 50 01"));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
