// Behaviour only the universal motor controller has: the counts its main
// unit and channels take from their model, the main unit's auxiliary I/O and
// synchronised-move limits, and its brushless channel's status record,
// current loop, profile, rich-response code, bay identify and stage. What
// every product shows is its row in producttable_test.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/devicefeaturegroup.h"
#include "devices/di/deviceproducts.h"
#include "devices/di/devicerootmodule.h"
#include "devices/featurelookup.h"
#include "devices/features/drive/icurrentloopparamsdevicefeature.h"
#include "devices/features/drive/iprofilemodeparamsdevicefeature.h"
#include "devices/products/featurewiring.h"
#include "devices/products/wybx.h"
#include "devices/products/wybxbrushlesslogicalchannel.h"
#include "devices/products/wybxstepperlogicalchannel.h"
#include "devices/products/wybxdeviceinfo.h"
#include "devices/products/wybxlogicalchanneldeviceinfo.h"
#include "devices/qeldevice.h"
#include "devices/qeldevicefactory.h"
#include "support/callbackrecorder.h"
#include "support/hexbytes.h"
#include "support/scripteddevicebed.h"
#include "support/scriptedwybx.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::Hex;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Device information: both classes read the same record.

struct WybXInfoCase {
    // Becomes the suffix of the test's name, so it must be unique among the rows and hold only
    // characters gtest accepts there. That is why the row for a model with a blank is spelled out
    // in words.
    const char* name;
    // Empty: no hardware information at all.
    std::optional<std::string> model;
    // Wider than the eight-bit counts expected below, so that a row can show what becomes of the
    // high byte.
    std::uint16_t channelCount;
    // Main unit: user outputs, I/O ports, logical channels, rack bays.
    std::uint8_t outputs, ports, channels, bays;
    // A channel: auxiliary inputs, I/O ports.
    std::uint8_t channelInputs, channelPorts;
};

// Found by gtest through the parameter's namespace; without it a failure would print the row as
// raw bytes.
void PrintTo(const WybXInfoCase& each, std::ostream* out) { *out << each.name; }

class WybXDeviceInfoTest : public ::testing::TestWithParam<WybXInfoCase> {
protected:
    static std::shared_ptr<ZORV_HardwareInfo> Record() {
        const WybXInfoCase& each = GetParam();
        // No model means no record at all, which differs from an empty model: that one still
        // yields a record with a channel count in it.
        if (!each.model) {
            return nullptr;
        }
        return Testing::HardwareInfoRecord(Testing::WybXMainUnitFields(each.model->c_str(), each.channelCount));
    }
};

TEST_P(WybXDeviceInfoTest, TheMainUnitAndAChannelTakeTheirCountsFromTheModelAndTheChannelCount) {
    const WybXInfoCase& each = GetParam();
    // The feature is built by hand, with no controller and no connect, so the counts below can
    // come from nothing but this record.
    Features::HardwareInfoDeviceFeature hardware(MinimumFirmware(1, 0, 0), Record(), NewCommand());
    const WybXDeviceInfo mainUnit(hardware);
    EXPECT_EQ(mainUnit.GetNumberOfAuxIoUserOutputs(), each.outputs);
    EXPECT_EQ(mainUnit.GetNumberOfIoPorts(), each.ports);
    // Logical channels and bays follow the channel count, whereas outputs and ports follow the
    // model. An unknown model with three channels therefore gives 0 outputs and 0 ports, but 3
    // channels and 3 bays.
    EXPECT_EQ(mainUnit.GetNumberOfLogicalChannels(), each.channels);
    EXPECT_EQ(mainUnit.GetNumberOfRackBays(), each.bays);
    const WybXLogicalChannelDeviceInfo channel(hardware);
    // In each row the channel's input count equals the main unit's output count, and both have the
    // same number of ports.
    EXPECT_EQ(channel.GetNumberOfAuxIoUserInputs(), each.channelInputs);
    EXPECT_EQ(channel.GetNumberOfIoPorts(), each.channelPorts);
}

// The numbers run in the order of the struct's fields. The model has to match exactly: lower case
// or a trailing blank leaves outputs, ports and inputs at 0 while the channel count still applies.
// A count of 0x0103, which is 259, comes out as 3 because its low eight bits are kept. Without a
// record all six counts are 0.
INSTANTIATE_TEST_SUITE_P(
    Models, WybXDeviceInfoTest,
    ::testing::Values(WybXInfoCase{"WYBA", "WYBA", 1, 2, 2, 1, 1, 2, 2},
                      WybXInfoCase{"WYBB", "WYBB", 2, 4, 3, 2, 2, 4, 3},
                      WybXInfoCase{"WYBC", "WYBC", 3, 4, 3, 3, 3, 4, 3},
                      WybXInfoCase{"LowerCase", "wybb", 2, 0, 0, 2, 2, 0, 0},
                      WybXInfoCase{"TrailingBlank", "WYBB ", 2, 0, 0, 2, 2, 0, 0},
                      WybXInfoCase{"OtherModel", "WENDRB", 2, 0, 0, 2, 2, 0, 0},
                      WybXInfoCase{"EmptyModel", "", 3, 0, 0, 3, 3, 0, 0},
                      WybXInfoCase{"LowEightBitsOfTheChannelCount", "WYBA", 0x0103, 2, 2, 3, 3, 2, 2},
                      WybXInfoCase{"NoRecord", std::nullopt, 0, 0, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<WybXInfoCase>& each) { return std::string(each.param.name); });

// Decides which table and script the bed loads, and later which device type and serial number the
// channel is opened with.
enum class WybXChannelKind { Brushless, Stepper };

// A universal controller on the simulated stream: the main unit at 0x11 and
// a brushless or stepper channel at `channelAddress`, both scripted; devices
// from the library's factory.
class WybXBed {
public:
    explicit WybXBed(const Bytes& stageAxis = {}, std::uint8_t channelAddress = 0x21,
                     WybXChannelKind kind = WybXChannelKind::Brushless)
        : bed_(false), mainUnit_(bed_.stream, 0x11), channel_(bed_.stream, channelAddress), kind_(kind) {
        // The table is filled before the scripting calls that read it, and kept as a member
        // because OpenChannel later builds the discovery record from it. Controller and record
        // thus describe the same channel.
        channelTable_ = kind == WybXChannelKind::Stepper ? Testing::WybXStepperChannelTable(stageAxis)
                                                         : Testing::WybXBrushlessChannelTable(stageAxis);
        Testing::ScriptWybXMainUnit(mainUnit_, mainFields_);
        if (kind == WybXChannelKind::Stepper) {
            Testing::ScriptWybXStepperChannel(channel_, channelTable_);
        } else {
            Testing::ScriptWybXBrushlessChannel(channel_, channelTable_);
        }
    }

    std::shared_ptr<IQelDevice> OpenMainUnit() {
        // Uses the same fields that scripted the main unit, so the record handed to the factory
        // agrees with what the controller answers.
        return Open(20, "121000001", 0x11, Testing::HardwareInfoRecord(mainFields_));
    }
    // `connected` gets the connect's answer.
    std::shared_ptr<IQelDevice> OpenChannel(ResultCode* connected = nullptr) {
        return OpenChannelWith(Testing::HardwareInfoRecord(channelTable_.hardware), connected);
    }
    // With the hardware record discovery read (may be null).
    std::shared_ptr<IQelDevice> OpenChannelWith(std::shared_ptr<ZORV_HardwareInfo> record,
                                                ResultCode* connected = nullptr) {
        const bool stepper = kind_ == WybXChannelKind::Stepper;
        // Type and serial number change together: 22 goes with 127000001 for a stepper, 21 with
        // 126000001 for a brushless channel. The address is taken from the scripted controller, so
        // a bed built for another bay opens its device there without further arguments.
        return Open(stepper ? 22 : 21, stepper ? "127000001" : "126000001", channel_.GetAddress(), std::move(record),
                    connected);
    }

    template <typename Feature>
    static Feature* Find(IQelDevice& device) {
        Feature* feature = nullptr;
        EXPECT_EQ(FindFeature<Feature>(device, feature), ResultCode::Success);
        return feature;
    }

    // Gives a status item as a plain integer, so that tests can compare flags and numbers alike.
    static std::int64_t Item(IQelDevice& device, ZORV_StatusItemId id) {
        ZORV_StatusItem record{};
        EXPECT_EQ(Find<Features::IStatusItemsDeviceFeature>(device)->GetStatusItem(id, record), ResultCode::Success);
        // The value is a union, so the item's own type decides which member may be read. A true
        // flag comes back as 1.
        return record.valueType == ZORV_ValueType_Boolean ? static_cast<std::int64_t>(record.value.booleanValue)
                                                          : record.value.integerValue;
    }

    // A rich response (0x0081) of channel 1 carrying `code`.
    void Respond(std::uint16_t code) const {
        // Identifier 0x0081 and a data length of 0x0044, which is 68 bytes, both low byte first.
        // The sixth byte, the sender, is a placeholder that the next line replaces with the
        // channel's address.
        Bytes packet = Hex("81 00 44 00 81 00 01 00");
        packet[5] = std::byte{channel_.GetAddress()};
        // The code goes in low byte first: 36000 is 0x8CA0, so A0 is appended here and 8C next.
        packet.push_back(std::byte(code & 0xFF));
        packet.push_back(std::byte(code >> 8));
        // Fills the rest of the record with zero bytes, since the packet must be as long as the
        // six-byte header plus the whole response record.
        packet.resize(6 + sizeof(ZORV_RichResponse));
        Deliver(packet);
    }

    // Puts bytes on the stream as if a controller had sent them. No request has to come first,
    // which lets a test try replies the script would not give.
    void Deliver(const Bytes& packet) const {
        bed_.stream->WriteSimulatorResponseBytes(packet.data(), static_cast<unsigned>(packet.size()));
    }

    std::vector<std::string> Written() const { return bed_.journal->Written(); }
    std::vector<std::string> WrittenSince(std::size_t before) const {
        const std::vector<std::string> written = Written();
        // Both iterators come from the one local copy. `before` must be an earlier size of the
        // same journal.
        return {written.begin() + static_cast<std::ptrdiff_t>(before), written.end()};
    }
    const Testing::LogCapture& Log() const { return *bed_.log; }
    // Lets a test add further requests and replies after the bed is built. Do so before the call
    // that sends the request.
    Testing::ScriptedController& Channel() { return channel_; }

private:
    std::shared_ptr<IQelDevice> Open(ZORV_DeviceType type, const char* serial, std::uint8_t address,
                                     std::shared_ptr<ZORV_HardwareInfo> record, ResultCode* connected = nullptr) {
        auto info = std::make_shared<ZORV_DeviceInfo>();
        info->deviceType = type;
        std::snprintf(info->device, sizeof(info->device), "%s", serial);
        // Starts as a failure, so the factory has to report success itself.
        ResultCode result = ResultCode::Fail;
        auto device = factory_.Create(info, std::byte{address}, bed_.stream, bed_.stream, 0, std::move(record), result);
        EXPECT_EQ(result, ResultCode::Success);
        if (device) {
            // The connect's answer is not checked here, and the device is returned whatever it
            // was. A test that depends on it passes `connected` and checks it there.
            const ResultCode connect = device->SetOperatingModes(ZORV_OperatingMode_SendEndOfMoveMessages);
            if (connected != nullptr) {
                *connected = connect;
            }
        }
        return device;
    }

    // Must stay ahead of the two controllers and the factory, which are built from its stream and
    // log. Members are initialised in order of declaration, whatever order the constructor lists
    // them in.
    Testing::ScriptedDeviceBed bed_;
    // Two channels by default, which is what the encoder output test counts on. The initialiser
    // runs before the constructor's body, where the main unit is scripted from these fields.
    Testing::HardwareInfoFields mainFields_ = Testing::WybXMainUnitFields("WYBB", 2);
    Testing::ScriptedController mainUnit_;
    Testing::ScriptedController channel_;
    WybXChannelKind kind_;
    Testing::ScriptedProductTable channelTable_;
    QelDeviceFactory factory_{bed_.log, nullptr};
};

// The main unit.

TEST(WybXTest, TheEncoderOutputOffersEachMotorTheMainUnitHas) {
    WybXBed bed;
    const auto device = bed.OpenMainUnit();
    ASSERT_NE(device, nullptr);
    std::string values;
    // The whole text is compared below, so a third motor, another value or a changed order would
    // fail the test, not just a missing entry.
    ASSERT_EQ(WybXBed::Find<Features::ISettingsDeviceFeature>(*device)->GetSettingDiscreteValues(
                  "auxIo.encoderOutput", values),
              ResultCode::Success);
    // Two channels: two motors.
    EXPECT_EQ(values, "{\n  \"Motor 1\": 8,\n  \"Motor 2\": 16\n}\n");
}

TEST(WybXTest, ItsSynchronisedMovesTakeOneArrayOf15000EntriesEvery102400Ns) {
    WybXBed bed;
    const auto device = bed.OpenMainUnit();
    ASSERT_NE(device, nullptr);
    auto* settings = WybXBed::Find<Features::ISettingsDeviceFeature>(*device);
    // Reads one integer setting by name. The name is added to the failure message because the
    // three checks below share this one line.
    const auto value = [&](const char* name) {
        ZORV_Setting setting{};
        EXPECT_EQ(settings->GetSetting(name, setting, 0ms), ResultCode::Success) << name;
        return static_cast<std::int64_t>(setting.value.integerValue);
    };
    EXPECT_EQ(value("move.timePositionsArraysMaxEntryCount"), 15000);
    EXPECT_EQ(value("move.numberOfTimePositionsArrays"), 1);
    EXPECT_EQ(value("move.updateInterval"), 102400);
}

// The brushless channel.

TEST(WybXBrushlessChannelTest, ItsCurrentLoopHasOnlyScenarioZero) {
    WybXBed bed;
    const auto device = bed.OpenChannel();
    ASSERT_NE(device, nullptr);
    auto* loop = WybXBed::Find<Features::ICurrentLoopParamsDeviceFeature>(*device);
    ZORV_CurrentLoopParams params{};
    // Taken after the connect, so what the connect wrote is not counted as part of the request
    // under test.
    std::size_t before = bed.Written().size();
    EXPECT_EQ(loop->GetCurrentLoopParams(0, &params, 500ms), ResultCode::Success);
    // One request, identifier 0x04D5, for channel 1 at address 0x21. It proves that scenario 0
    // really asks the controller, which gives the silence of the other two its meaning.
    EXPECT_THAT(bed.WrittenSince(before), ElementsAre("D5 04 01 00 21 01"));
    before = bed.Written().size();
    for (const ZORV_CurrentLoopScenario scenario : {ZORV_CurrentLoopScenario{1}, ZORV_CurrentLoopScenario{2}}) {
        EXPECT_EQ(loop->GetCurrentLoopParams(scenario, &params, 500ms), ResultCode::InvalidArgument) << scenario;
        // The parameters are those just read for scenario 0, so the refusal can be put down to the
        // scenario and not to the values.
        EXPECT_EQ(loop->SetCurrentLoopParams(scenario, params), ResultCode::InvalidArgument) << scenario;
    }
    EXPECT_THAT(bed.WrittenSince(before), IsEmpty()) << "scenarios 1 and 2 send nothing";
}

TEST(WybXBrushlessChannelTest, RefusesAnSCurveProfileAndDoesNotOfferIt) {
    WybXBed bed;
    const auto device = bed.OpenChannel();
    ASSERT_NE(device, nullptr);
    ZORV_ProfileModeParams profile{};
    // 2 selects the S-curve profile; the remaining fields stay zero.
    profile.profile = 2;
    const std::size_t before = bed.Written().size();
    EXPECT_EQ(WybXBed::Find<Features::IProfileModeParamsDeviceFeature>(*device)->SetProfileModeParams(profile),
              ResultCode::InvalidArgument);
    EXPECT_THAT(bed.WrittenSince(before), IsEmpty());
    std::string values;
    // The refusal above covers the direct call. This checks the list of choices in the settings as
    // well, so that a user is not offered a profile the channel would then reject.
    ASSERT_EQ(WybXBed::Find<Features::ISettingsDeviceFeature>(*device)->GetSettingDiscreteValues("move.profile",
                                                                                                    values),
              ResultCode::Success);
    EXPECT_THAT(values, HasSubstr("Trapezoidal"));
    EXPECT_THAT(values, Not(HasSubstr("S-Curve")));
}

TEST(WybXBrushlessChannelTest, RichResponse36000SetsItem39AndTheNoErrorCodeClearsIt) {
    WybXBed bed;
    const auto device = bed.OpenChannel();
    ASSERT_NE(device, nullptr);
    // Checked first, so that the 1 seen after the response is a change and not the value the item
    // started with.
    EXPECT_EQ(WybXBed::Item(*device, 39), 0);
    bed.Respond(36000);
    EXPECT_EQ(WybXBed::Item(*device, 39), 1);
    // One above the mapped code. It has no item of its own, so the number itself is stored in the
    // item for unrecognised errors, and item 39 keeps its 1.
    bed.Respond(36001);
    EXPECT_EQ(WybXBed::Item(*device, ZORV_StatusItemId_UnrecognisedError), 36001);
    EXPECT_EQ(WybXBed::Item(*device, 39), 1) << "an unmapped code leaves it alone";
    // This code clears both kinds of trace: the flag set by 36000 and the number left by 36001.
    bed.Respond(0x8000);
    EXPECT_EQ(WybXBed::Item(*device, 39), 0);
    EXPECT_EQ(WybXBed::Item(*device, ZORV_StatusItemId_UnrecognisedError), 0);
}

// The channel's own orders of message processors and notification
// providers, member by member.
TEST(WybXBrushlessChannelTest, RegistersAndNotifiesInItsOwnOrders) {
    DI::DeviceContext context;
    context.deviceInfo = std::make_shared<ZORV_DeviceInfo>();
    context.deviceInfo->deviceType = 21;
    // Builds the channel straight from the product table, with no stream, factory or connect,
    // since only its wiring is examined. The lookup throws if type 21 has no entry.
    const auto device = DI::GetDeviceProducts().byDeviceType.at(21)(DI::DeviceRootModule(context));
    // A cast to a reference throws on the wrong class, so the test stops here and does not go on
    // with a null pointer.
    auto& channel = dynamic_cast<WybXBrushlessLogicalChannel&>(*device);
    auto& f = channel.GetFeatures();
    const auto& roles = dynamic_cast<const DeviceFeatureGroup&>(*channel.GetPublishedDeviceFeatureGroup()).GetRoles();

    // The expected order, compared position by position. A feature that is added, dropped or moved
    // in the channel's wiring has to be changed here too.
    const std::vector<const void*> processors{
        &f.automaticStatusUpdates, &f.channelEnableState, &f.currentLoopParams, &f.endOfMoveMessages,
        &f.generalMoveParams, &f.hardwareInfo, &f.homeParams, &f.identify, &f.ioPositionTriggerEnableState,
        &f.ioTriggerParams, &f.jogParams, &f.joystickParams, &f.limitSwitchParamsGetter, &f.motorOutputParams,
        &f.moveAbsolute, &f.moveAbsoluteParams, &f.moveHome, &f.moveJog, &f.moveRelative, &f.moveRelativeParams,
        &f.moveStop, &f.moveVelocity, &f.persistParams, &f.positionLoopParams, &f.profileModeParams,
        &f.restoreFactoryDefaults, &f.richResponse, &f.stageAxisParams, &f.trackSettleParams, &f.wybornStatus,
        &f.universalStatusBits, &f.velocityParams};
    std::vector<const void*> registered;
    for (auto* each : roles.messageProcessors) {
        // The list holds interface pointers, and an interface inside a class with several bases
        // may lie at another address than the object. Casting to a void pointer gives the address
        // of the whole object, which can be compared with the address of the member.
        registered.push_back(dynamic_cast<const void*>(each));
    }
    EXPECT_THAT(registered, ElementsAreArray(processors));

    // The processors but identify, the connected product third, then the
    // status store, the limit-switch store and the status items.
    std::vector<const void*> notifiers(processors);
    std::erase(notifiers, static_cast<const void*>(&f.identify));
    // Position 2 is still free of shifts at this point: identify, erased above, stood further
    // back. The connected product thus follows the automatic updates and the enable state.
    notifiers.insert(notifiers.begin() + 2, &f.connectedProduct);
    // 32 processors, less identify, plus the connected product and these three make 35 providers.
    notifiers.insert(notifiers.end(), {&f.statusStore, &f.limitSwitchStore, &f.statusItems});
    std::vector<const void*> notifying;
    for (auto* each : roles.notificationProviders) {
        notifying.push_back(dynamic_cast<const void*>(each));
    }
    EXPECT_THAT(notifying, ElementsAreArray(notifiers));
}

// Identify goes to the motherboard and names the channel's bay.
struct WybXIdentifyCase {
    // Both the address the channel is scripted at and the one its bay number is derived from.
    std::uint8_t address;
    ResultCode result;
    // All messages expected after the call; empty when the request is refused before anything is
    // sent.
    std::vector<std::string> written;
};

// Converted to int because an eight-bit integer would print as a character: 0x21 appears as 33,
// not as an exclamation mark.
void PrintTo(const WybXIdentifyCase& each, std::ostream* out) { *out << int{each.address}; }

class WybXIdentifyTest : public ::testing::TestWithParam<WybXIdentifyCase> {};

TEST_P(WybXIdentifyTest, IdentifyNamesTheBayThroughTheMotherboard) {
    // The controller is scripted at the row's address, so even the channel at 0x24 is opened and
    // connected before it is asked to identify.
    WybXBed bed({}, GetParam().address);
    const auto device = bed.OpenChannel();
    ASSERT_NE(device, nullptr);
    const std::size_t before = bed.Written().size();
    EXPECT_EQ(WybXBed::Find<Features::IIdentifyDeviceFeature>(*device)->Identify(), GetParam().result);
    EXPECT_THAT(bed.WrittenSince(before), ElementsAreArray(GetParam().written));
}

// The bay is the distance from 0x20, so 0x23 names bay 3 in the third byte. It succeeds although
// this bed's main unit has two channels: the bound shown here is the address, not the channel
// count. 0x24 would be bay 4 and is refused with nothing sent.
INSTANTIATE_TEST_SUITE_P(Bays, WybXIdentifyTest,
                         ::testing::Values(WybXIdentifyCase{0x21, ResultCode::Success, {"23 02 01 00 11 01"}},
                                           WybXIdentifyCase{0x22, ResultCode::Success, {"23 02 02 00 11 01"}},
                                           WybXIdentifyCase{0x23, ResultCode::Success, {"23 02 03 00 11 01"}},
                                           WybXIdentifyCase{0x24, ResultCode::InternalError, {}}));

TEST(WybXBrushlessChannelTest, AStageAxisRecordWithCountsIdentifiesItsStage) {
    // The third argument is the counts per unit. With 20000 here the stage is accepted; the next
    // test uses the same stage name with 0.
    WybXBed bed(Testing::StageAxisRecord("VARNEA", ZORV_StageAxisId_Single, 20000, 100000));
    ResultCode connected = ResultCode::Fail;
    const auto device = bed.OpenChannel(&connected);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(connected, ResultCode::Success);
    std::string name;
    ASSERT_EQ(WybXBed::Find<Features::IConnectedProductDeviceFeature>(*device)->GetConnectedProductName(name),
              ResultCode::Success);
    EXPECT_EQ(name, "VARNEA");
}

TEST(WybXBrushlessChannelTest, ZeroCountsPerUnitConnectsWithoutAStageAndEveryMoveButStopAnswers25) {
    // The stage has the same name and axis as in the test above, so the zero counts alone account
    // for its not being held.
    WybXBed bed(Testing::StageAxisRecord("VARNEA", ZORV_StageAxisId_Single, 0, 100000));
    ResultCode connected = ResultCode::Fail;
    const auto device = bed.OpenChannel(&connected);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(connected, ResultCode::Success) << "the connect goes on without a stage";
    std::string name;
    EXPECT_EQ(WybXBed::Find<Features::IConnectedProductDeviceFeature>(*device)->GetConnectedProductName(name),
              ResultCode::ConnectedProductNotSet);
    // Taken after the connect, so the check for silence below covers just the five refused moves.
    const std::size_t before = bed.Written().size();
    EXPECT_EQ(WybXBed::Find<Features::IMoveHomeDeviceFeature>(*device)->MoveHome(0ms),
              ResultCode::ConnectedProductNotSet);
    EXPECT_EQ(WybXBed::Find<Features::IMoveAbsoluteDeviceFeature>(*device)->MoveAbsolute(1000, 0ms),
              ResultCode::ConnectedProductNotSet);
    EXPECT_EQ(WybXBed::Find<Features::IMoveRelativeDeviceFeature>(*device)->MoveRelative(1000, 0ms),
              ResultCode::ConnectedProductNotSet);
    namespace Directions = Protocol::Qel::HostControllerProtocol;
    EXPECT_EQ(WybXBed::Find<Features::IMoveJogDeviceFeature>(*device)->MoveJog(Directions::JogMoveDirection::Forward,
                                                                               0ms),
              ResultCode::ConnectedProductNotSet);
    EXPECT_EQ(WybXBed::Find<Features::IMoveVelocityDeviceFeature>(*device)->MoveVelocity(
                  Directions::VelocityMoveDirection::Forward),
              ResultCode::ConnectedProductNotSet);
    EXPECT_THAT(bed.WrittenSince(before), IsEmpty()) << "no move was sent";
    // Called after the check for silence, so that whatever the stop itself sends cannot disturb
    // that check.
    EXPECT_EQ(WybXBed::Find<Features::IMoveStopDeviceFeature>(*device)->MoveStop(Features::MoveStopMode::Immediate,
                                                                                 0ms),
              ResultCode::Success)
        << "stop needs no stage";
}

// The status record: what a reply of each size and channel does.
struct WybXStatusCase {
    const char* name;
    Bytes reply;
    // Selects which half of the test applies: the stored record with its acknowledgement and
    // notifications, or no effect at all.
    bool stored;
};

void PrintTo(const WybXStatusCase& each, std::ostream* out) { *out << each.name; }

class WybXStatusTest : public ::testing::TestWithParam<WybXStatusCase> {};

TEST_P(WybXStatusTest, AReplyIsStoredAndAcknowledgedOnlyWhenItsSizeFitsAndItCarriesChannelOne) {
    WybXBed bed;
    const auto device = bed.OpenChannel();
    ASSERT_NE(device, nullptr);
    Testing::CallbackRecorder recorder;
    // Added once the connect is over, because the test later expects exactly the two notifications
    // this reply causes.
    ASSERT_EQ(dynamic_cast<QelDevice&>(*device).AddNotificationHandler(&Testing::CallbackRecorder::OnNotification,
                                                                       recorder.UserData()),
              ResultCode::Success);
    const std::size_t before = bed.Written().size();
    // The reply arrives unasked. The read below has a zero timeout, and the journal shows that it
    // sends no request of its own, so what it returns is what this packet stored.
    bed.Deliver(GetParam().reply);
    ZORV_WybornStatus status{};
    const ResultCode read =
        WybXBed::Find<Features::IWybornStatusDeviceFeature>(*device)->GetWybornStatus(&status, 0ms);
    // A local copy is compared, because EXPECT_EQ takes its arguments by reference.
    const std::int32_t position = status.position;
    if (GetParam().stored) {
        ASSERT_EQ(read, ResultCode::Success);
        EXPECT_EQ(position, 1234);
        EXPECT_EQ(WybXBed::Item(*device, ZORV_StatusItemId_Position), 1234);
        EXPECT_EQ(WybXBed::Item(*device, ZORV_StatusItemId_Homed), 1);
        // Identifier 0x0492 acknowledges the record to the channel. It is the sole message, so
        // neither the read nor the status items asked the controller again.
        EXPECT_THAT(bed.WrittenSince(before), ElementsAre("92 04 01 00 21 01"));
        // Notifications may arrive after the packet has been handled, so the test waits. It waits
        // for the later of the two expected ones, so the earlier is already recorded when it goes
        // on.
        ASSERT_TRUE(recorder.WaitForNotifications(ZORV_NotificationId_StatusItemsChanged, 1, 60s));
        std::vector<ZORV_NotificationId> ids;
        for (const ZORV_Notification& each : recorder.Notifications()) {
            ids.push_back(each.id);
        }
        // The order matters: the record is announced before the items derived from it.
        EXPECT_THAT(ids, ElementsAre(ZORV_NotificationId_WybornStatusChanged, ZORV_NotificationId_StatusItemsChanged));
    } else {
        // Also shows that the connect leaves no status record behind; otherwise the read would
        // have succeeded with an older one.
        EXPECT_EQ(read, ResultCode::DataNotLoaded) << "nothing stored";
        EXPECT_THAT(bed.WrittenSince(before), IsEmpty()) << "not acknowledged";
    }
}

constexpr std::uint32_t WybXHomedBit = ZORV_UniversalStatusBit_Homed;

// A reply with one block has 6 + 18 = 24 bytes. The second row has that size but carries channel
// 2, and the third carries channel 1 but has 25 bytes, so each of the two conditions fails alone.
INSTANTIATE_TEST_SUITE_P(
    Replies, WybXStatusTest,
    ::testing::Values(WybXStatusCase{"OneBlockOfChannelOne", Testing::WybornStatusReply(0x21, 1, 1234, WybXHomedBit),
                                     true},
                      WybXStatusCase{"OneBlockOfChannelTwo", Testing::WybornStatusReply(0x21, 2, 1234, WybXHomedBit),
                                     false},
                      WybXStatusCase{"OneByteTooMany", Testing::WybornStatusReply(0x21, 1, 1234, WybXHomedBit, 1),
                                     false}),
    [](const ::testing::TestParamInfo<WybXStatusCase>& each) { return std::string(each.param.name); });

TEST(WybXBrushlessChannelTest, AStatusReplyOfTheWrongSizeIsLoggedAndIgnored) {
    WybXBed bed;
    const auto device = bed.OpenChannel();
    ASSERT_NE(device, nullptr);
    // The last argument appends one byte: 6 + 18 + 1 gives the 25 bytes named in the message
    // below.
    bed.Deliver(Testing::WybornStatusReply(0x21, 1, 1234, 0, 1));
    // Waits for the line, with a generous limit, as it need not be there when Deliver returns. The
    // full text is matched, so a change of wording in the library has to be repeated here.
    EXPECT_TRUE(bed.Log().WaitFor(
        "Received HCMSG_MOT_GET_WYBORNSTATUSUPDATE packet with unexpected size (25 bytes, expected 6 with any number "
        "of 18-byte status updates appended). The packet was ignored.",
        60s));
}

TEST(WybXBrushlessChannelTest, AStatusRequestAsksTheChannelAndReturnsItsRecord) {
    WybXBed bed;
    const auto device = bed.OpenChannel();
    ASSERT_NE(device, nullptr);
    // Set before the read, since the script must know the request by the time it is sent. The
    // negative position shows that the sign survives the decoding.
    bed.Channel().Expect("93 04 01 00 21 01").Reply(Testing::WybornStatusReply(0x21, 1, -77, 0));
    const std::size_t before = bed.Written().size();
    ZORV_WybornStatus status{};
    // The timeout is what makes this a request: with 2000 ms the call asks the controller and
    // waits for the answer, while the status test above reads with 0 ms and sends nothing.
    ASSERT_EQ(WybXBed::Find<Features::IWybornStatusDeviceFeature>(*device)->GetWybornStatus(&status, 2000ms),
              ResultCode::Success);
    const std::int32_t position = status.position;
    EXPECT_EQ(position, -77);
    // First the request 0x0493, then the acknowledgement 0x0492. A record that was asked for is
    // acknowledged just like one that arrives unasked.
    EXPECT_THAT(bed.WrittenSince(before), ElementsAre("93 04 01 00 21 01", "92 04 01 00 21 01"));
}

// The stepper channel.

WybXBed WybXStepperBed(std::uint16_t stageWord = 0x80B0) {
    // Returned as a temporary, the bed is built directly in the caller's variable. It is never
    // moved, so the stream and the controllers attached to it stay as they were constructed.
    return WybXBed(Testing::WybXStepperStageAxisRecord(stageWord), 0x21, WybXChannelKind::Stepper);
}

// Its orders of message processors, notification providers, settings
// providers and loaders, member by member.
TEST(WybXStepperChannelTest, RegistersNotifiesAndLoadsInItsOwnOrders) {
    DI::DeviceContext context;
    context.deviceInfo = std::make_shared<ZORV_DeviceInfo>();
    context.deviceInfo->deviceType = 22;
    // As for the brushless channel, the product table alone builds the device; nothing is
    // connected and the four lists are read as wired.
    const auto device = DI::GetDeviceProducts().byDeviceType.at(22)(DI::DeviceRootModule(context));
    auto& channel = dynamic_cast<WybXStepperLogicalChannel&>(*device);
    auto& f = channel.GetFeatures();
    const auto& roles = dynamic_cast<const DeviceFeatureGroup&>(*channel.GetPublishedDeviceFeatureGroup()).GetRoles();
    // Turns a list of interface pointers into addresses of whole objects, so that the four lists
    // below, each with another interface, can be compared with the same features.
    const auto addresses = [](const auto& list) {
        std::vector<const void*> found;
        for (auto* each : list) {
            found.push_back(dynamic_cast<const void*>(each));
        }
        return found;
    };

    // The stepper loop 15th, the rich response before the response.
    const std::vector<const void*> processors{
        &f.automaticStatusUpdates, &f.bowIndex, &f.channelEnableState, &f.currentLoopParams, &f.digitalOutputs,
        &f.encoderCounter, &f.generalMoveParams, &f.hardwareInfo, &f.homeParams, &f.identify,
        &f.ioPositionTriggerEnableState, &f.ioTriggerParams, &f.jogParams, &f.joystickParams, &f.stepperLoopParams,
        &f.limitSwitchParamsGetter, &f.limitSwitchParamsSetter, &f.moveAbsolute, &f.moveAbsoluteParams, &f.moveHome,
        &f.moveJog, &f.moveRelative, &f.moveRelativeParams, &f.moveStop, &f.moveVelocity, &f.persistParams,
        &f.powerParams, &f.profileModeParams, &f.restoreFactoryDefaults, &f.richResponse, &f.response,
        &f.setActuatorType, &f.stageAxisParams, &f.wybornStatus, &f.universalStatusBits, &f.velocityParams};
    EXPECT_THAT(addresses(roles.messageProcessors), ElementsAreArray(processors));

    // The processors but the encoder counter and identify (a counter change
    // is not announced), with the calibration third, the limit-switch store
    // after the setter, the manager after the stage axis, the status store
    // after the status feature, and the status items last.
    std::vector<const void*> notifiers(processors);
    // The two erasures come before the insertions. Both features stand behind the first two
    // entries, so the fixed position used for the calibration is unaffected.
    std::erase(notifiers, static_cast<const void*>(&f.encoderCounter));
    std::erase(notifiers, static_cast<const void*>(&f.identify));
    notifiers.insert(notifiers.begin() + 2, &f.calibration);
    // Located by search, because the changes above have shifted the positions. Adding 1 places the
    // store right behind its neighbour, which must be in the list: past the end there is no valid
    // place to insert.
    notifiers.insert(std::find(notifiers.begin(), notifiers.end(), &f.limitSwitchParamsSetter) + 1,
                     &f.limitSwitchStore);
    notifiers.insert(std::find(notifiers.begin(), notifiers.end(), &f.stageAxisParams) + 1,
                     &f.connectedProductManager);
    notifiers.insert(std::find(notifiers.begin(), notifiers.end(), &f.wybornStatus) + 1, &f.statusStore);
    notifiers.push_back(&f.statusItems);
    // 36 processors, less 2 erased, plus 5 added. This catches a slip in the edits above before
    // the two lists are compared.
    EXPECT_EQ(notifiers.size(), 39u);
    EXPECT_THAT(addresses(roles.notificationProviders), ElementsAreArray(notifiers));

    // Neither list has the profile mode.
    EXPECT_THAT(addresses(roles.settingsProviders),
                ElementsAre(&f.bowIndex, &f.currentLoopParams, &f.generalMoveParams, &f.homeParams,
                            &f.ioTriggerParams, &f.jogParams, &f.joystickParams, &f.stepperLoopParams,
                            &f.limitSwitchStore, &f.moveAbsoluteParams, &f.moveRelativeParams, &f.powerParams,
                            &f.stageAxisParams, &f.velocityParams));
    // Fifteen loaders against fourteen settings providers: the position trigger's enable state is
    // loaded but offers no setting, and the limit switches load through the getter while their
    // settings come from the store. The order, from bow index to velocity, shows again in the
    // reload after a stage is chosen.
    EXPECT_THAT(addresses(roles.parameterLoaders),
                ElementsAre(&f.bowIndex, &f.currentLoopParams, &f.generalMoveParams, &f.homeParams,
                            &f.ioPositionTriggerEnableState, &f.ioTriggerParams, &f.jogParams, &f.joystickParams,
                            &f.stepperLoopParams, &f.limitSwitchParamsGetter, &f.moveAbsoluteParams,
                            &f.moveRelativeParams, &f.powerParams, &f.stageAxisParams, &f.velocityParams));
}

TEST(WybXStepperChannelTest, ItsCurrentLoopHasOnlyScenarioZero) {
    WybXBed bed = WybXStepperBed();
    const auto device = bed.OpenChannel();
    ASSERT_NE(device, nullptr);
    auto* loop = WybXBed::Find<Features::ICurrentLoopParamsDeviceFeature>(*device);
    ZORV_CurrentLoopParams params{};
    std::size_t before = bed.Written().size();
    EXPECT_EQ(loop->GetCurrentLoopParams(0, &params, 500ms), ResultCode::Success);
    // The request equals the brushless channel's, so scenario 0 reaches the controller here as
    // well.
    EXPECT_THAT(bed.WrittenSince(before), ElementsAre("D5 04 01 00 21 01"));
    before = bed.Written().size();
    for (const ZORV_CurrentLoopScenario scenario : {ZORV_CurrentLoopScenario{1}, ZORV_CurrentLoopScenario{2}}) {
        // The refusal comes from the channel itself, as the empty journal below confirms. Setting
        // is not tried in this test.
        EXPECT_EQ(loop->GetCurrentLoopParams(scenario, &params, 500ms), ResultCode::InvalidArgument) << scenario;
    }
    EXPECT_THAT(bed.WrittenSince(before), IsEmpty());
}

// Settings the channel bounds or offers its own way: the value written and
// what it answers.
struct WybXStepperSettingCase {
    // The setting's path. Its dots are not allowed in a test name, so the rows are numbered and
    // PrintTo shows path and value on a failure.
    const char* name;
    std::int64_t value;
    ResultCode result;
};

void PrintTo(const WybXStepperSettingCase& each, std::ostream* out) { *out << each.name << "=" << each.value; }

class WybXStepperSettingTest : public ::testing::TestWithParam<WybXStepperSettingCase> {};

TEST_P(WybXStepperSettingTest, TheChannelBoundsItsSettings) {
    WybXBed bed = WybXStepperBed();
    const auto device = bed.OpenChannel();
    ASSERT_NE(device, nullptr);
    // Cleared first, so that nothing but the integer member carries a value; the rows use whole
    // numbers throughout.
    ZORV_Value value{};
    value.integerValue = GetParam().value;
    EXPECT_EQ(WybXBed::Find<Features::ISettingsDeviceFeature>(*device)->SetSetting(GetParam().name, value,
                                                                                      std::nullopt),
              GetParam().result);
}

// The two bounds are tested on both sides: 61439 is the last clip accepted and 61440 the first
// refused, and for the tolerance 1048575, which is 2 to the power 20 less 1, is the last. The
// microsteps answer that they are read-only and not that the value is bad. The profile is refused
// even with 0, in line with its absence from the settings providers.
INSTANTIATE_TEST_SUITE_P(
    Bounds, WybXStepperSettingTest,
    ::testing::Values(WybXStepperSettingCase{"controlLoops.position.outputClip", 61439, ResultCode::Success},
                      WybXStepperSettingCase{"controlLoops.position.outputClip", 61440, ResultCode::InvalidArgument},
                      WybXStepperSettingCase{"controlLoops.position.outputTolerance", 1048575, ResultCode::Success},
                      WybXStepperSettingCase{"controlLoops.position.outputTolerance", 1048576,
                                             ResultCode::InvalidArgument},
                      WybXStepperSettingCase{"controlLoops.position.microstepsPerEncoderCount", 1,
                                             ResultCode::ItemIsReadOnly},
                      WybXStepperSettingCase{"move.bowIndex", 18, ResultCode::Success},
                      WybXStepperSettingCase{"controlLoops.current.integralDeadBand", 1, ResultCode::InvalidArgument},
                      WybXStepperSettingCase{"move.profile", 0, ResultCode::InvalidArgument}));

TEST(WybXStepperChannelTest, OffersThreeSoftLimitModesAndRefusesAnSCurveProfile) {
    WybXBed bed = WybXStepperBed();
    const auto device = bed.OpenChannel();
    ASSERT_NE(device, nullptr);
    std::string values;
    ASSERT_EQ(WybXBed::Find<Features::ISettingsDeviceFeature>(*device)->GetSettingDiscreteValues(
                  "limits.softLimitOperatingMode", values),
              ResultCode::Success);
    EXPECT_EQ(values, "{\n  \"Ignored\": 1,\n  \"Immediate Stop\": 2,\n  \"Profiled Stop\": 3\n}\n");
    ZORV_ProfileModeParams profile{};
    // The S-curve choice, refused although the bow index is accepted a few lines below: the two
    // are judged separately.
    profile.profile = 2;
    EXPECT_EQ(WybXBed::Find<Features::IProfileModeParamsDeviceFeature>(*device)->SetProfileModeParams(profile),
              ResultCode::InvalidArgument);
    ZORV_BowIndex bow = 18;
    EXPECT_EQ(WybXBed::Find<Features::IBowIndexDeviceFeature>(*device)->SetBowIndex(bow), ResultCode::Success);
}

TEST(WybXStepperChannelTest, IdentifyNamesChannelZeroAtTheChannelsOwnAddress) {
    WybXBed bed = WybXStepperBed();
    const auto device = bed.OpenChannel();
    ASSERT_NE(device, nullptr);
    const std::size_t before = bed.Written().size();
    EXPECT_EQ(WybXBed::Find<Features::IIdentifyDeviceFeature>(*device)->Identify(), ResultCode::Success);
    // Unlike the brushless channel, which sends its bay number to 0x11, the stepper sends a zero
    // to its own address 0x21.
    EXPECT_THAT(bed.WrittenSince(before), ElementsAre("23 02 00 00 21 01"));
}

TEST(WybXStepperChannelTest, StageOneHoldsNoProductOffersTheCatalogueAndRefusesMoves) {
    // The stage word is 1 in place of the default 0x80B0. The connect still succeeds, but no
    // product is held.
    WybXBed bed = WybXStepperBed(1);
    ResultCode connected = ResultCode::Fail;
    const auto device = bed.OpenChannel(&connected);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(connected, ResultCode::Success);
    std::string names;
    ASSERT_EQ(WybXBed::Find<Features::IPresetConnectedProductDeviceFeature>(*device)->GetSupportedProducts(names),
              ResultCode::Success);
    // Counting the commas pins the length of the catalogue without listing it, so a stage added to
    // or taken from it changes this number.
    EXPECT_EQ(std::count(names.begin(), names.end(), ','), 56);
    // A search backwards that may start nowhere but at position 0 tests whether the text begins
    // with these names.
    EXPECT_EQ(names.rfind("VELMOA,VELMOB,", 0), 0u);
    EXPECT_EQ(WybXBed::Find<Features::IMoveHomeDeviceFeature>(*device)->MoveHome(0ms),
              ResultCode::ConnectedProductNotSet);
    EXPECT_EQ(WybXBed::Find<Features::IMoveRelativeDeviceFeature>(*device)->MoveRelative(1000, 0ms),
              ResultCode::ConnectedProductNotSet);
}

TEST(WybXStepperChannelTest, ChoosingAStageByNameTellsTheControllerReloadsAndHoldsWhatItReports) {
    // 0x80B0: stage 176 (VELMOG), not self-identifying.
    WybXBed bed = WybXStepperBed(0x80B0);
    const auto device = bed.OpenChannel();
    ASSERT_NE(device, nullptr);
    auto* product = WybXBed::Find<Features::IConnectedProductDeviceFeature>(*device);
    std::string name;
    ASSERT_EQ(product->GetConnectedProductName(name), ResultCode::Success);
    EXPECT_EQ(name, "VELMOG");
    // Permits the message that names the new stage to the controller: 0xB2, or 178, stands in the
    // third byte, where the present stage would be 0xB0, or 176. It has to be in place before the
    // call below sends it.
    bed.Channel().Allow("FE 04 B2 00 21 01");
    const std::size_t before = bed.Written().size();
    EXPECT_EQ(WybXBed::Find<Features::IPresetConnectedProductDeviceFeature>(*device)->SetConnectedProduct(
                  std::string("VELMOF")),
              ResultCode::Success);
    const std::vector<std::string> written = bed.WrittenSince(before);
    // One message for the choice and one request for each of the fifteen parameter loaders.
    ASSERT_EQ(written.size(), 16u);
    EXPECT_EQ(written.front(), "FE 04 B2 00 21 01");
    EXPECT_EQ(written[1], "F5 04 01 00 21 01") << "the fifteen providers reload";
    // The order of the loaders is kept: the bow index is asked for first and the velocity
    // parameters last.
    EXPECT_EQ(written.back(), "14 04 01 00 21 01");
    ASSERT_EQ(product->GetConnectedProductName(name), ResultCode::Success);
    // The script goes on answering 0x80B0, and the reload takes that answer over the name that was
    // asked for. What the channel holds is the controller's report, not the caller's choice.
    EXPECT_EQ(name, "VELMOG") << "the controller still reports its stage";
}

TEST(WybXStepperChannelTest, WithoutAHardwareRecordItOpensWithoutACalibration) {
    WybXBed bed = WybXStepperBed();
    ResultCode connected = ResultCode::Fail;
    // A null record stands for a discovery that read none. The connect is still expected to
    // succeed.
    const auto device = bed.OpenChannelWith(nullptr, &connected);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(connected, ResultCode::Success);
    // The calibration feature is published all the same, so the lookup succeeds; it just is not
    // active.
    EXPECT_FALSE(WybXBed::Find<Features::ICalibrationDeviceFeature>(*device)->IsActive());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
