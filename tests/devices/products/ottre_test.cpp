// The compact inertial motor controllers: what the product table does not
// cover. The four-channel one's axes (their member table, accessors, items
// and settings, their channel bits on the wire, a rich response reaching
// only its axis) and main unit (its status mode); the single-channel one's
// moves, status request, channel enable and feedback-signal record.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "devices/devicefeaturegroup.h"
#include "devices/featurelookup.h"
#include "devices/igetsubchannelobjects.h"
#include "devices/products/ottrea.h"
#include "devices/products/ottreb.h"
#include "devices/qeldevicefactory.h"
#include "devices/qelsubchannel.h"
#include "support/hexbytes.h"
#include "support/scripteddevicebed.h"
#include "support/scriptedinertial.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::Hex;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
namespace PIM = Features::PiezoInertialMotor;

// The record starts zeroed, and snprintf cuts a serial that is too long for the field and still
// terminates it.
std::shared_ptr<ZORV_DeviceInfo> OttreDeviceInfo(ZORV_DeviceType type, const char* serial) {
    auto info = std::make_shared<ZORV_DeviceInfo>();
    info->deviceType = type;
    std::snprintf(info->device, sizeof(info->device), "%s", serial);
    return info;
}

// The status items of a module, in its order.
std::vector<ZORV_StatusItemId> OttreItemIds(IQelModule& module) {
    Features::IStatusItemsDeviceFeature* items = nullptr;
    EXPECT_EQ(FindFeature<Features::IStatusItemsDeviceFeature>(module, items), ResultCode::Success);
    // Room for 32 records, more than the 15 an axis is expected to list; only the number returned
    // is read.
    std::vector<ZORV_StatusItem> records(32);
    std::uint16_t returned = 0;
    EXPECT_EQ(items->GetStatusItems(0, 32, records[0], returned), ResultCode::Success);
    std::vector<ZORV_StatusItemId> ids;
    for (std::uint16_t i = 0; i < returned; ++i) {
        // Packed record: copy the field before it is bound to a reference.
        const ZORV_StatusItemId id = records[i].id;
        ids.push_back(id);
    }
    return ids;
}

// Reads one item by its id through the module's status-items feature, so the main unit and each
// axis can be asked in the same way.
std::int64_t OttreItemValue(IQelModule& module, ZORV_StatusItemId id) {
    Features::IStatusItemsDeviceFeature* items = nullptr;
    EXPECT_EQ(FindFeature<Features::IStatusItemsDeviceFeature>(module, items), ResultCode::Success);
    ZORV_StatusItem record{};
    EXPECT_EQ(items->GetStatusItem(id, record), ResultCode::Success);
    const std::int64_t value = record.value.integerValue;
    return value;
}

// The setting names of a module's text export, in order.
std::vector<std::string> OttreSettingNames(IQelModule& module) {
    Features::ISettingsDeviceFeature* settings = nullptr;
    EXPECT_EQ(FindFeature<Features::ISettingsDeviceFeature>(module, settings), ResultCode::Success);
    std::string text;
    EXPECT_EQ(settings->GetSettings(text, ZORV_SettingStringFormat_SemiStructured, true), ResultCode::Success);
    std::vector<std::string> names;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The name is whatever stands before the first equals sign, so "jog.mode=1" gives
        // "jog.mode"; a line without one is skipped.
        if (const auto equals = line.find('='); equals != std::string::npos) {
            names.push_back(line.substr(0, equals));
        }
    }
    return names;
}

// An axis's named settings, as the text export lists them (by name).
std::vector<std::string> OttreBAxisSettingNames() {
    // Compared position by position with the export, so a new setting has to be entered at its
    // sorted place.
    return {
        "deviceControls.directionSense", "deviceControls.joystickMode", "deviceControls.maxStepRate",
        "deviceControls.presetPos1", "deviceControls.presetPos2", "deviceDisplay.brightness", "drive.maximumVoltage",
        "drive.stepAcceleration", "drive.stepRate",
        "feedbackSignal.mode", "io.io1.mode", "io.io1.polarity", "io.io2.mode", "io.io2.polarity",
        "io.triggerInput.moveAbsolute", "io.triggerInput.moveRelative", "io.triggerOuput.intervalForward",
        "io.triggerOuput.intervalReverse", "io.triggerOuput.numberCycles", "io.triggerOuput.numberPulsesForward",
        "io.triggerOuput.numberPulsesReverse", "io.triggerOuput.pulseWidth", "io.triggerOuput.startPositionForward",
        "io.triggerOuput.startPositionReverse", "jog.forwardSize", "jog.mode", "jog.reverseSize",
        "jog.stepAcceleration", "jog.stepRate",
    };
}

// Looks a feature up and hands it back as a reference into the module, so the module must stay
// alive while the reference is used. Meant for features the product does publish; lookups expected
// to fail call FindFeature directly.
template <typename Feature>
Feature& OttreFind(IQelModule& module) {
    Feature* feature = nullptr;
    EXPECT_EQ(FindFeature<Feature>(module, feature), ResultCode::Success);
    return *feature;
}

// A product from the library's factory at 0x50, connected with end-of-move
// messages asked for, on a scripted inertial controller.
class OttreBed {
public:
    OttreBed(ZORV_DeviceType type, const char* serial, const Testing::HardwareInfoFields& fields) : bed(false) {
        // The controller's answers are scripted before the device exists, because connecting
        // already sends requests to it.
        Testing::ScriptInertial(bed.controller, fields);
        ResultCode result = ResultCode::Fail;
        device = factory.Create(OttreDeviceInfo(type, serial), std::byte{0x50}, bed.stream, bed.stream,
                                ZORV_OperatingMode_SendEndOfMoveMessages, Testing::InertialHardwareInfo(fields),
                                result);
        EXPECT_EQ(result, ResultCode::Success);
        // Creation only builds the device; setting the operating modes is what runs the connect
        // and its parameter requests.
        EXPECT_EQ(device->SetOperatingModes(ZORV_OperatingMode_SendEndOfMoveMessages), ResultCode::Success);
        // Marks the end of the connect traffic, so that the first call of Since starts after it.
        connectWrites = bed.journal->Written().size();
    }
    // The device is released while the bed's stream, journal and controller still exist.
    ~OttreBed() { device.reset(); }

    // What was written since the connect (or the last call).
    std::vector<std::string> Since() {
        const auto written = bed.journal->Written();
        // With 39 writes at the mark and 4 more since, this takes entries 39 to 42, and the mark
        // then moves to 43. A second call without traffic in between returns an empty list.
        std::vector<std::string> since(written.begin() + static_cast<std::ptrdiff_t>(connectWrites), written.end());
        connectWrites = written.size();
        return since;
    }

    // Declared first because the factory's initialiser uses the bed's log; members are also
    // destroyed in reverse, so the bed goes last.
    Testing::ScriptedDeviceBed bed;
    QelDeviceFactory factory{bed.log, nullptr};
    std::shared_ptr<IQelDevice> device;
    std::size_t connectWrites = 0;
};

class OttreBTest : public ::testing::Test {
protected:
    OttreBTest() {
        // A cross-cast: the factory returns the general device interface, and only a device with
        // axes also offers their list.
        auto* owner = dynamic_cast<IGetSubchannelObjects*>(ottre.device.get());
        EXPECT_NE(owner, nullptr);
        // EXPECT_NE records the failure but carries on, so the pointer is tested again before use.
        // The axes then stay empty, and Axis throws instead of reading past the end.
        if (owner != nullptr) {
            axes = owner->GetSubchannelObjects();
        }
    }

    // Numbers start at 1 as on the device. Both a number out of range and an axis of another type
    // end in an exception.
    QelSubchannel& Axis(std::size_t number) { return dynamic_cast<QelSubchannel&>(*axes.at(number - 1)); }

    // Initialised before the constructor body reads its axes. The axis pointers are declared after
    // it, so they are released before the device.
    OttreBed ottre{26, "97000001", Testing::OttreBFields()};
    std::vector<std::shared_ptr<IQelSubchannel>> axes;
};

TEST_F(OttreBTest, EachAxisIsItsOwnTableOfAccessorsItemsAndSettings) {
    ASSERT_EQ(axes.size(), 4u);
    // The member table is a constant expression, so a wrong role entry stops the build rather than
    // failing a run.
    static_assert(FirstRoleMistake(OttreBSubchannelDeviceFeatures::Table()) == NoRoleMistake);
    for (std::size_t number = 1; number <= 4; ++number) {
        SCOPED_TRACE(number);
        QelSubchannel& axis = Axis(number);
        EXPECT_NE(dynamic_cast<OttreBSubchannel*>(&axis), nullptr);
        // The fourteen of its own store, then the response features' one.
        EXPECT_THAT(OttreItemIds(axis),
                    ElementsAre(51, 22, 11, 44, 40, 45, 41, 9, 21, 47, 49, 53, 0, 24, 56));
    }
    QelSubchannel& axis = Axis(3);
    const auto* group = dynamic_cast<const DeviceFeatureGroup*>(axis.GetPublishedDeviceFeatureGroup());
    ASSERT_NE(group, nullptr);
    // The list sizes notice a feature added to or dropped from a role even when the item and
    // setting lists stay the same.
    EXPECT_EQ(group->GetRoles().published.size(), 31u);
    EXPECT_EQ(group->GetRoles().messageProcessors.size(), 23u);
    EXPECT_EQ(group->GetRoles().notificationProviders.size(), 14u);
    EXPECT_EQ(group->GetRoles().settingsProviders.size(), 8u);
    EXPECT_EQ(group->GetRoles().parameterLoaders.size(), 9u);
    // What the main unit answers for is not the axis's.
    Features::IHardwareInfoDeviceFeature* hardware = nullptr;
    // A lookup on an axis does not fall back to the main unit, although that unit does publish
    // these three features.
    EXPECT_EQ(FindFeature<Features::IHardwareInfoDeviceFeature>(axis, hardware), ResultCode::FunctionNotSupported);
    PIM::ITesselChannelEnableDeviceFeature* channels = nullptr;
    EXPECT_EQ(FindFeature<PIM::ITesselChannelEnableDeviceFeature>(axis, channels), ResultCode::FunctionNotSupported);
    PIM::IStageSelectParamsDeviceFeature* stage = nullptr;
    EXPECT_EQ(FindFeature<PIM::IStageSelectParamsDeviceFeature>(axis, stage), ResultCode::FunctionNotSupported);
    // Its eight providers' settings, the feedback signal's among them; no
    // PID, conversion factor or position count.
    EXPECT_THAT(OttreSettingNames(axis), ElementsAreArray(OttreBAxisSettingNames()));
}

TEST_F(OttreBTest, EveryAxisSpeaksOnItsOwnChannelBit) {
    struct ChannelCase {
        std::size_t number;
        const char* bit;
    };
    const std::vector<ChannelCase> cases{{1, "01"}, {2, "02"}, {3, "04"}, {4, "08"}};
    for (const ChannelCase& each : cases) {
        SCOPED_TRACE(each.number);
        QelSubchannel& axis = Axis(each.number);
        std::int64_t logical = 0;
        ASSERT_TRUE(axis.GetLogicalChannelNumber(logical));
        EXPECT_EQ(logical, static_cast<std::int64_t>(each.number));
        // The returned list is dropped on purpose: the call only moves the mark, so the check
        // below sees this axis's packets alone.
        ottre.Since();
        ZORV_PZIM_TesselJogParams jog{};
        EXPECT_EQ(OttreFind<PIM::ITesselJogParamsDeviceFeature>(axis).GetTesselJogParams(&jog, 2s),
                  ResultCode::Success);
        // With a timeout of 0 the call succeeds once the command is sent and does not wait for the
        // move to end.
        EXPECT_EQ(OttreFind<Features::IMoveAbsoluteDeviceFeature>(axis).MoveAbsolute(1000, 0ms), ResultCode::Success);
        EXPECT_EQ(OttreFind<Features::IIdentifyDeviceFeature>(axis).Identify(), ResultCode::Success);
        EXPECT_EQ(OttreFind<Features::IStatusRequestDeviceFeature>(axis).RequestStatus(0ms), ResultCode::Success);
        // The bit is 1 shifted left by the number less one, so axis 3 speaks as 04. In the move it
        // opens the data of 06 bytes, followed by the position 1000, which is 0x3E8 and goes out
        // as E8 03 00 00. The identify message carries no bit and is the same for each axis.
        EXPECT_THAT(ottre.Since(), ElementsAre(std::string("C1 08 2D ") + each.bit + " 50 01",
                                               std::string("D4 08 06 00 D0 01 ") + each.bit + " 00 E8 03 00 00",
                                               "23 02 00 00 50 01", std::string("E0 08 ") + each.bit + " 00 50 01"));
    }
}

// Here a feature can be found and still refuse the call. Each of the three refusals is decided
// before a message is built, so the journal must show nothing since the connect.
TEST_F(OttreBTest, AnAxisAnswersWhatItCannotDoWithoutTraffic) {
    QelSubchannel& axis = Axis(3);
    ZORV_DcPidParams pid{};
    EXPECT_EQ(OttreFind<Features::IDcPidParamsDeviceFeature>(axis).GetDcPidParams(&pid, 500ms),
              ResultCode::FunctionNotSupported);
    EXPECT_EQ(OttreFind<Features::IStatusModeDeviceFeature>(axis).SetStatusMode(ZORV_OperatingMode_AutomaticStatusPolling),
              ResultCode::FunctionNotSupported);
    ZORV_PZIM_TesselIoTriggerParams trigger{};
    trigger.io1Polarity = 1;
    trigger.io2Polarity = 1;
    trigger.io2Mode = 16;
    EXPECT_EQ(OttreFind<PIM::ITesselIoTriggerParamsDeviceFeature>(axis).SetTesselIoTriggerParams(trigger),
              ResultCode::InvalidArgument);
    EXPECT_THAT(ottre.Since(), IsEmpty());
}

TEST_F(OttreBTest, ARichResponseSetsTheUnrecognisedErrorOfItsAxisOnly) {
    // The header announces 0x44, or 68, bytes of data. These begin with 02 00, the bit of axis 2,
    // and 34 12, the code 0x1234 in little-endian order.
    Bytes packet = Hex("81 00 44 00 81 50 02 00 34 12");
    // Fills the rest of the record with zeros, up to the six header bytes plus the record's full
    // size.
    packet.resize(6 + sizeof(ZORV_RichResponse));
    ottre.bed.stream->WriteSimulatorResponseBytes(packet.data(), static_cast<unsigned>(packet.size()));
    for (std::size_t number = 1; number <= 4; ++number) {
        // All four axes are read, so a response handed to each of them would fail on axes 1, 3 and
        // 4.
        EXPECT_EQ(OttreItemValue(Axis(number), ZORV_StatusItemId_UnrecognisedError), number == 2 ? 0x1234 : 0)
            << number;
    }
}

TEST_F(OttreBTest, TheMainUnitSwitchesStatusMessagesAndNeverPolls) {
    auto& mode = OttreFind<Features::IStatusModeDeviceFeature>(*ottre.device);
    EXPECT_EQ(mode.SetStatusMode(ZORV_OperatingMode_AutomaticStatusPolling), ResultCode::FunctionNotSupported);
    // The refusal is not silent: asking for polling still sends 12 00, where the connect sent 11
    // 00 to start the status messages.
    EXPECT_THAT(ottre.Since(), ElementsAre("12 00 01 00 50 01"));
    auto& channels = OttreFind<PIM::ITesselChannelEnableDeviceFeature>(*ottre.device);
    EXPECT_EQ(channels.SetTesselChannelEnable(7), ResultCode::InvalidArgument);
    EXPECT_EQ(channels.SetTesselChannelEnable(2), ResultCode::Success);
    // One packet only, so the refused 7 sent nothing. The accepted 2 travels as 02 00 after the
    // block number 2B, in four bytes of data.
    EXPECT_THAT(ottre.Since(), ElementsAre("C0 08 04 00 D0 01 2B 00 02 00"));
}

class OttreATest : public ::testing::Test {
protected:
    OttreBed ottre{24, "74000001", Testing::OttreAFields()};
};

TEST_F(OttreATest, MovesWithoutAStageAndAsksItsStatusOnARequest) {
    // No stage has been selected or identified, so the position is sent as given: 1000 becomes E8
    // 03 00 00.
    EXPECT_EQ(OttreFind<Features::IMoveAbsoluteDeviceFeature>(*ottre.device).MoveAbsolute(1000, 0ms),
              ResultCode::Success);
    EXPECT_THAT(ottre.Since(), ElementsAre("D4 08 06 00 D0 01 01 00 E8 03 00 00"));
    // The channel's status request, awaited as any other request.
    EXPECT_EQ(OttreFind<Features::IStatusRequestDeviceFeature>(*ottre.device).RequestStatus(50ms),
              ResultCode::Timeout);
    // The timeout means that no answer came within 50 ms, not that the request was held back: it
    // was written once.
    EXPECT_THAT(ottre.Since(), ElementsAre("E0 08 01 00 50 01"));
}

TEST_F(OttreATest, RefusesAChannelItDoesNotHave) {
    auto& channels = OttreFind<PIM::ITesselChannelEnableDeviceFeature>(*ottre.device);
    // The same value is accepted by the four-channel unit, so the limit follows the product and
    // not the shared feature.
    EXPECT_EQ(channels.SetTesselChannelEnable(2), ResultCode::InvalidArgument);
    EXPECT_THAT(ottre.Since(), IsEmpty());
    // Zero is a valid value, written as 00 00 rather than refused.
    EXPECT_EQ(channels.SetTesselChannelEnable(0), ResultCode::Success);
    EXPECT_THAT(ottre.Since(), ElementsAre("C0 08 04 00 D0 01 2B 00 00 00"));
}

TEST_F(OttreATest, ItsFeedbackSignalRecordIsReadAndWrittenButNoSetting) {
    auto& feedback = OttreFind<PIM::ITesselFeedbackSignalParamsDeviceFeature>(*ottre.device);
    ZORV_PZIM_TesselFeedbackSignalParams record{};
    EXPECT_EQ(feedback.GetTesselFeedbackSignalParams(&record, 2s), ResultCode::Success);
    // C1 opens a request and C0 a write of the same kind of record; 30 is the feedback signal's
    // block and 01 the only channel.
    EXPECT_THAT(ottre.Since(), ElementsAre("C1 08 30 01 50 01"));
    EXPECT_EQ(feedback.SetTesselFeedbackSignalParams(record), ResultCode::Success);
    // Kept in a variable because Since moves the mark, and a second call would return nothing.
    const std::vector<std::string> set = ottre.Since();
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].substr(0, 2), "C0");
    // The record is left out of the exported settings altogether, whereas an axis of the
    // four-channel unit exports feedbackSignal.mode.
    for (const std::string& name : OttreSettingNames(*ottre.device)) {
        EXPECT_EQ(name.find("feedback"), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
