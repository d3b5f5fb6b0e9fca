#include "devices/products/dadaza.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "devices/di/devicerootmodule.h"
#include "devices/featurelookup.h"
#include "devices/features/motion/ibowindexdevicefeature.h"
#include "devices/features/drive/icurrentloopparamsdevicefeature.h"
#include "devices/features/drive/iyesflashprogrammingdevicefeature.h"
#include "devices/features/framework/iautomaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/inoflashprogrammingdevicefeature.h"
#include "devices/features/stage/icalibrationdevicefeature.h"
#include "devices/features/stage/istageaxisparamsdevicefeature.h"
#include "devices/qeldevicefactory.h"
#include "support/callbackrecorder.h"
#include "support/hardwareinforeply.h"
#include "support/scripteddcservo.h"
#include "support/scripteddevicebed.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::Hex;
using ::testing::ElementsAreArray;

constexpr ZORV_OperatingMode Modes = ZORV_OperatingMode_SendEndOfMoveMessages;

std::shared_ptr<ZORV_DeviceInfo> DeviceInfo(const char* serial = "27000001") {
    auto info = std::make_shared<ZORV_DeviceInfo>();
    info->deviceType = 8;
    std::snprintf(info->device, sizeof(info->device), "%s", serial);
    return info;
}

// The record discovery read: firmware 2.2.8, the stage id at bytes 76/77.
std::shared_ptr<ZORV_HardwareInfo> HardwareInfo(std::uint16_t stageId) {
    Testing::DcServoScript script;
    script.stageId = stageId;
    const Bytes reply = Testing::DcServoHardwareInfoReply(0x50, script);
    auto info = std::make_shared<ZORV_HardwareInfo>();
    std::memcpy(info.get(), reply.data() + 6, sizeof(ZORV_HardwareInfo));
    return info;
}

Bytes Header(std::uint16_t id, std::uint8_t channel) {
    Bytes request = Testing::HeaderRequest(id, 0x50);
    request[2] = std::byte{channel};
    return request;
}

// A DadazA from the library's factory, bound at 0x50 to a scripted servo on
// the simulated stream.
class DadazATest : public ::testing::Test {
protected:
    DadazATest() : bed(false) {}

    std::shared_ptr<IQelDevice> Create(std::uint16_t stageId = 5, const char* serial = "27000001") {
        ResultCode result = ResultCode::Fail;
        auto device = factory.Create(DeviceInfo(serial), std::byte{0x50}, bed.stream, bed.stream, Modes,
                                     HardwareInfo(stageId), result);
        EXPECT_EQ(result, ResultCode::Success);
        return device;
    }

    template <typename Feature>
    Feature* Find(IQelDevice& device) {
        Feature* feature = nullptr;
        EXPECT_EQ(FindFeature<Feature>(device, feature), ResultCode::Success);
        return feature;
    }

    std::vector<Bytes> ExpectedConnect() const {
        std::vector<Bytes> expected{Header(0x0005, 1), Header(0x046C, 1)};
        for (const auto& reply : Testing::DcServoParameterReplies()) {
            expected.push_back(Header(reply.requestId, 1));
        }
        expected.push_back(Header(0x0011, 1));
        return expected;
    }

    Testing::ScriptedDeviceBed bed;
    QelDeviceFactory factory{bed.log, nullptr};
};

TEST_F(DadazATest, TheFactoryBuildsTypeEightWithItsIdentityAndStatusItems) {
    Testing::ScriptDcServo(bed.controller);
    const auto device = Create();
    ASSERT_NE(dynamic_cast<DadazA*>(device.get()), nullptr);

    FirmwareVersion firmware;
    FirmwareVersion required;
    ASSERT_EQ(device->GetFirmwareVersionInfo(firmware, required), ResultCode::Success);
    EXPECT_EQ(required.CompareTo(DadazA::RequiredFirmware()), 0);
    std::byte channel{0};
    EXPECT_TRUE(device->GetRemoteChannel(channel));
    EXPECT_EQ(channel, std::byte{1});
    EXPECT_EQ(device->GetUniqueId(), "27000001");

    auto* items = Find<Features::IStatusItemsDeviceFeature>(*device);
    ASSERT_NE(items, nullptr);
    std::vector<ZORV_StatusItem> records(30);
    std::uint16_t returned = 0;
    ASSERT_EQ(items->GetStatusItems(0, 30, records[0], returned), ResultCode::Success);
    std::vector<int> ids;
    for (std::uint16_t i = 0; i < returned; ++i) {
        ids.push_back(static_cast<int>(records[i].id));
    }
    EXPECT_THAT(ids, ElementsAreArray({51, 57, 42, 5, 6, 7, 10, 44, 45, 40, 41, 28, 26, 12, 13, 0, 9, 21, 24, 53, 20,
                                       43, 56}));
    EXPECT_TRUE(bed.controller.Requests().empty()) << "creation sends nothing";
}

TEST_F(DadazATest, ConnectWritesTheWholeSequenceAndSetsTheStage) {
    Testing::ScriptDcServo(bed.controller);
    const auto device = Create();
    Testing::CallbackRecorder recorder;
    ASSERT_EQ(dynamic_cast<QelDevice&>(*device).AddNotificationHandler(&Testing::CallbackRecorder::OnNotification, recorder.UserData()),
              ResultCode::Success);

    ASSERT_EQ(device->SetOperatingModes(Modes), ResultCode::Success);
    EXPECT_THAT(bed.controller.Requests(), ElementsAreArray(ExpectedConnect()));
    EXPECT_TRUE(bed.controller.Unexpected().empty()) << bed.controller.Describe();
    EXPECT_GE(recorder.NotificationCount(ZORV_NotificationId_ConnectedProductChanged), 1U);
    std::string stage;
    ASSERT_EQ(Find<Features::IConnectedProductDeviceFeature>(*device)
                  ->GetConnectedProductName(stage),
              ResultCode::Success);
    EXPECT_EQ(stage, "GWAQ3");

    // The expert modes switch every step off.
    const std::size_t before = bed.controller.Requests().size();
    ASSERT_EQ(device->SetOperatingModes(ZORV_OperatingMode_Expert), ResultCode::Success);
    EXPECT_EQ(bed.controller.Requests().size(), before);
}

TEST_F(DadazATest, ConnectFailuresEndTheSequence) {
    struct Case {
        const char* name;
        ZORV_OperatingMode modes;
        std::uint16_t stageId;
        std::optional<std::uint16_t> unanswered;
        ResultCode expected;
        // The last request written, or 0 for the whole sequence.
        std::uint16_t lastRequest;
    };
    const Case cases[] = {
        {"unanswered jog request", Modes, 5, 0x0417, ResultCode::LoadParamsError, 0x0417},
        {"loading skipped", Modes | ZORV_OperatingMode_DoNotLoadParamsOnConnect, 5, 0x04A1, ResultCode::Success,
         0x0011},
        {"unknown stage id", Modes, 0x000E, std::nullopt, ResultCode::ConnectedProductNotSupported, 0x0005},
        {"stage \"Unknown\"", Modes, 0x0001, std::nullopt, ResultCode::ConnectedProductNotSupported, 0x0005},
        {"identification off", Modes | ZORV_OperatingMode_DoNotAutoSetConnectedProduct, 0x000E, std::nullopt,
         ResultCode::Success, 0x0011},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Testing::ScriptedDeviceBed caseBed(false);
        Testing::DcServoScript script;
        script.stageId = each.stageId;
        script.unansweredRequest = each.unanswered;
        Testing::ScriptDcServo(caseBed.controller, script);
        QelDeviceFactory caseFactory(caseBed.log, nullptr);
        ResultCode created = ResultCode::Fail;
        const auto device = caseFactory.Create(DeviceInfo(), std::byte{0x50}, caseBed.stream, caseBed.stream, Modes,
                                               HardwareInfo(each.stageId), created);
        ASSERT_EQ(created, ResultCode::Success);

        EXPECT_EQ(device->SetOperatingModes(each.modes), each.expected);
        const std::vector<Bytes> requests = caseBed.controller.Requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back(), Header(each.lastRequest, 1));
    }
}

TEST_F(DadazATest, AFinalShutdownStopsUpdatesAndSaysGoodbyeUnlessTheModesSayNot) {
    for (const ZORV_OperatingMode modes : {Modes, Modes | ZORV_OperatingMode_DoNotSendDisconnectOnFinalClose}) {
        Testing::ScriptedDeviceBed caseBed(false);
        Testing::ScriptDcServo(caseBed.controller);
        QelDeviceFactory caseFactory(caseBed.log, nullptr);
        ResultCode created = ResultCode::Fail;
        const auto device = caseFactory.Create(DeviceInfo(), std::byte{0x50}, caseBed.stream, caseBed.stream, modes,
                                               HardwareInfo(5), created);
        ASSERT_EQ(device->SetOperatingModes(modes), ResultCode::Success);
        const std::size_t connected = caseBed.controller.Requests().size();

        device->ShutdownDevice(true);
        const std::vector<Bytes> requests = caseBed.controller.Requests();
        std::vector<Bytes> shutdown(requests.begin() + static_cast<std::ptrdiff_t>(connected), requests.end());
        std::vector<Bytes> expected{Header(0x0012, 1)};
        if ((modes & ZORV_OperatingMode_DoNotSendDisconnectOnFinalClose) == 0) {
            expected.push_back(Header(0x0002, 0));
        }
        EXPECT_THAT(shutdown, ElementsAreArray(expected));
    }
}

// An accessor as the lookup reaches it: the feature, or null.
template <typename Feature>
void* Published(IQelDevice& device) {
    Feature* feature = nullptr;
    return FindFeature<Feature>(device, feature) == ResultCode::Success ? static_cast<void*>(feature) : nullptr;
}

template <typename Feature>
ResultCode Lookup(IQelDevice& device) {
    Feature* feature = nullptr;
    return FindFeature<Feature>(device, feature);
}

TEST_F(DadazATest, PublishesItsFortyTwoFeaturesBeforeInitialisationAndNothingElse) {
    namespace F = Features;
    // Built by hand: not initialised, not connected.
    const auto device = std::make_shared<DadazA>(
        DeviceInfo(),
        std::make_shared<DadazADeviceFeatureGroup>(DI::DeviceRootModule({}).CreateStatusItemStore(),
                                                   DI::DeviceRootModule::GetUnitProvider(),
                                                   DI::DeviceRootModule::GetConnectedProductFactory(), nullptr),
        DI::DeviceRootModule::GetUnitProvider(), Modes);
    IQelDevice& d = *device;
    const std::vector<void*> published{
        Published<F::IAutoSetConnectedProductDeviceFeature>(d),
        Published<F::IChannelEnableStateDeviceFeature>(d),
        Published<F::IConnectedProductDeviceFeature>(d),
        Published<F::IDcPidParamsDeviceFeature>(d),
        Published<F::IDigitalOutputsDeviceFeature>(d),
        Published<F::IDisconnectDeviceFeature>(d),
        Published<F::IEndOfMoveMessagesDeviceFeature>(d),
        Published<F::IGeneralMoveParamsDeviceFeature>(d),
        Published<F::IHardwareInfoDeviceFeature>(d),
        Published<F::IHomeParamsDeviceFeature>(d),
        Published<F::IIdentifyDeviceFeature>(d),
        Published<F::IInitializeMotorUnitConverterDeviceFeature>(d),
        Published<F::IJogParamsDeviceFeature>(d),
        Published<F::ITesselIoTriggerParamsDeviceFeature>(d),
        Published<F::ITesselMmiParamsDeviceFeature>(d),
        Published<F::ITesselPositionTriggerParamsDeviceFeature>(d),
        Published<F::ILimitSwitchParamsGetterDeviceFeature>(d),
        Published<F::ILimitSwitchParamsSetterDeviceFeature>(d),
        Published<F::ILoadParamsDeviceFeature>(d),
        Published<F::IMoveAbsoluteDeviceFeature>(d),
        Published<F::IMoveAbsoluteParamsDeviceFeature>(d),
        Published<F::IMoveAbsoluteToProgrammedPositionDeviceFeature>(d),
        Published<F::IMoveHomeDeviceFeature>(d),
        Published<F::IMoveJogDeviceFeature>(d),
        Published<F::IMoveRelativeDeviceFeature>(d),
        Published<F::IMoveRelativeParamsDeviceFeature>(d),
        Published<F::IMoveStopDeviceFeature>(d),
        Published<F::IMoveVelocityDeviceFeature>(d),
        Published<F::IPersistParamsDeviceFeature>(d),
        Published<F::IPositionCounterDeviceFeature>(d),
        Published<F::IPresetConnectedProductDeviceFeature>(d),
        Published<F::IRestoreFactoryDefaultsDeviceFeature>(d),
        Published<F::IRichResponseDeviceFeature>(d),
        Published<F::ISettingsDeviceFeature>(d),
        Published<F::IStatusItemsDeviceFeature>(d),
        Published<F::IStatusModeDeviceFeature>(d),
        Published<F::IStatusRequestDeviceFeature>(d),
        Published<F::IUnitConverterDeviceFeature>(d),
        Published<F::IUnitConverterProviderDeviceFeature>(d),
        Published<F::IUniversalStatusDeviceFeature>(d),
        Published<F::IUniversalStatusBitsDeviceFeature>(d),
        Published<F::IVelocityParamsDeviceFeature>(d),
    };
    ASSERT_EQ(published.size(), 42U);
    for (std::size_t i = 0; i < published.size(); ++i) {
        EXPECT_NE(published[i], nullptr) << "accessor " << i;
    }

    // The three unit-converter accessors answer with one object.
    F::IUnitConverterDeviceFeature* converter = nullptr;
    F::IUnitConverterProviderDeviceFeature* provider = nullptr;
    F::IInitializeMotorUnitConverterDeviceFeature* initializer = nullptr;
    ASSERT_EQ(FindFeature<F::IUnitConverterDeviceFeature>(d, converter),
              ResultCode::Success);
    ASSERT_EQ(FindFeature<F::IUnitConverterProviderDeviceFeature>(d, provider),
              ResultCode::Success);
    ASSERT_EQ(FindFeature<F::IInitializeMotorUnitConverterDeviceFeature>(d, initializer),
              ResultCode::Success);
    EXPECT_EQ(dynamic_cast<void*>(converter), dynamic_cast<void*>(provider));
    EXPECT_EQ(dynamic_cast<void*>(converter), dynamic_cast<void*>(initializer));

    // What the product lacks, and what its group keeps to itself.
    const ResultCode unpublished[] = {
        Lookup<F::ICalibrationDeviceFeature>(d),
        Lookup<F::INoFlashProgrammingDeviceFeature>(d),
        Lookup<F::IYesFlashProgrammingDeviceFeature>(d),
        Lookup<F::IBowIndexDeviceFeature>(d),
        Lookup<F::ICurrentLoopParamsDeviceFeature>(d),
        Lookup<F::IStageAxisParamsDeviceFeature>(d),
        Lookup<F::IAutomaticStatusUpdatesDeviceFeature>(d),
    };
    for (const ResultCode result : unpublished) {
        EXPECT_EQ(result, ResultCode::FunctionNotSupported);
    }
}


// Every setting of the eleven providers, as the text exports list them (by
// name); no "limits.stageConnected".
std::vector<std::string> GoldenSettingNames() {
    return {
        "controlLoops.position.derivative", "controlLoops.position.integral", "controlLoops.position.integralLimit",
        "controlLoops.position.proportional", "display.brightness", "display.dimLevel", "display.timeout",
        "home.direction", "home.limitSwitch", "home.offsetDistance", "home.velocity", "io1.mode", "io1.polarity",
        "io2.mode", "io2.polarity", "jog.acceleration", "jog.maxVelocity", "jog.minVelocity", "jog.mode",
        "jog.stepSize", "jog.stopMode", "joystick.acceleration", "joystick.directionSense", "joystick.maxVelocity",
        "joystick.mode", "joystick.presetPosition1", "joystick.presetPosition2",
        "limits.clockwiseHardLimitSwitchMode", "limits.clockwiseSoftLimit",
        "limits.counterclockwiseHardLimitSwitchMode", "limits.counterclockwiseSoftLimit",
        "limits.hardLimitSwitchesSwapped", "limits.softLimitOperatingMode", "move.acceleration",
        "move.backlashDistance", "move.maxVelocity", "move.minVelocity", "move.presetAbsolutePosition",
        "move.presetRelativeDistance", "triggerOut.forwardInterval", "triggerOut.forwardNumberOfPulses",
        "triggerOut.forwardStartPosition", "triggerOut.numberOfCycles", "triggerOut.pulseWidth",
        "triggerOut.reverseInterval", "triggerOut.reverseNumberOfPulses", "triggerOut.reverseStartPosition",
    };
}

// The setting names of an export, in order: the part before '=' of each
// line, or each member name of the JSON object.
std::vector<std::string> SettingNames(const std::string& text, bool json) {
    std::vector<std::string> names;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (json) {
            const auto open = line.find('"');
            const auto close = open == std::string::npos ? open : line.find('"', open + 1);
            if (close != std::string::npos) {
                names.push_back(line.substr(open + 1, close - open - 1));
            }
        } else if (const auto equals = line.find('='); equals != std::string::npos) {
            names.push_back(line.substr(0, equals));
        }
    }
    return names;
}

TEST_F(DadazATest, ExportsTheSettingsOfItsElevenProvidersInTheirOrder) {
    Testing::ScriptDcServo(bed.controller);
    const auto device = Create();
    ASSERT_EQ(device->SetOperatingModes(Modes), ResultCode::Success);
    auto* settings = Find<Features::ISettingsDeviceFeature>(*device);
    ASSERT_NE(settings, nullptr);

    std::string lines;
    std::string json;
    ASSERT_EQ(settings->GetSettings(lines, ZORV_SettingStringFormat_SemiStructured, true), ResultCode::Success);
    ASSERT_EQ(settings->GetSettings(json, ZORV_SettingStringFormat_Json, true), ResultCode::Success);
    const std::vector<std::string> golden = GoldenSettingNames();
    EXPECT_THAT(SettingNames(lines, false), ElementsAreArray(golden)) << lines;
    EXPECT_THAT(SettingNames(json, true), ElementsAreArray(golden)) << json;

    // By index the settings come provider by provider (DC PID first,
    // velocity last), each in key order.
    std::vector<ZORV_Setting> indexed(60);
    std::uint16_t copied = 0;
    ASSERT_EQ(settings->GetSettings(0, 60, indexed.data(), copied), ResultCode::Success);
    ASSERT_EQ(copied, golden.size());
    EXPECT_STREQ(indexed.front().name, "controlLoops.position.proportional");
    EXPECT_STREQ(indexed[copied - 1].name, "move.maxVelocity");

    std::string modes;
    ASSERT_EQ(settings->GetSettingDiscreteValues("limits.softLimitOperatingMode", modes), ResultCode::Success);
    for (const char* mode : {"Ignored", "Immediate Stop", "Profiled Stop", "Restrict Moves"}) {
        EXPECT_NE(modes.find(mode), std::string::npos) << modes;
    }
}

TEST_F(DadazATest, RichResponsesSetTheirStatusItems) {
    Testing::ScriptDcServo(bed.controller);
    const auto device = Create();
    auto* items = Find<Features::IStatusItemsDeviceFeature>(*device);
    const auto item = [items](ZORV_StatusItemId id) {
        ZORV_StatusItem record{};
        EXPECT_EQ(items->GetStatusItem(id, record), ResultCode::Success);
        return id == ZORV_StatusItemId_UnrecognisedError ? record.value.integerValue
                                                          : static_cast<std::int64_t>(record.value.booleanValue);
    };
    const auto respond = [this](std::uint16_t code) {
        Bytes packet = Hex("81 00 44 00 81 50 01 00");
        packet.push_back(std::byte(code & 0xFF));
        packet.push_back(std::byte(code >> 8));
        packet.resize(6 + sizeof(ZORV_RichResponse));
        bed.stream->WriteSimulatorResponseBytes(packet.data(), static_cast<unsigned>(packet.size()));
    };
    struct Step {
        std::uint16_t code;
        std::int64_t e2prom, overcurrent, unrecognised;
    };
    const Step steps[] = {
        {34000, 1, 0, 0}, {35002, 1, 1, 0}, {1, 1, 1, 1}, {0x8000, 0, 0, 0},
    };
    EXPECT_EQ(item(ZORV_StatusItemId_E2PROMFailure), 0);
    EXPECT_EQ(item(ZORV_StatusItemId_UnrecognisedError), 0);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.code);
        respond(step.code);
        EXPECT_EQ(item(ZORV_StatusItemId_E2PROMFailure), step.e2prom);
        EXPECT_EQ(item(ZORV_StatusItemId_MotorOvercurrent), step.overcurrent);
        EXPECT_EQ(item(ZORV_StatusItemId_UnrecognisedError), step.unrecognised);
    }
}

TEST_F(DadazATest, PersistingGroupZeroSendsOneMessage) {
    Testing::ScriptDcServo(bed.controller);
    bed.controller.Allow("B9 04 04 00 D0 01 01 00 00 00");
    const auto device = Create();
    ASSERT_EQ(Find<Features::IPersistParamsDeviceFeature>(*device)->PersistParams(0),
              ResultCode::Success);
    EXPECT_THAT(bed.controller.Requests(), ElementsAreArray({Hex("B9 04 04 00 D0 01 01 00 00 00")}));
}

TEST_F(DadazATest, TwoDevicesHaveTheirOwnGroupsStoresAndCommands) {
    Testing::ScriptDcServo(bed.controller);
    const auto first = Create();
    const auto second = Create(5, "27000002");
    auto* publisherA = dynamic_cast<IGetPublishedDeviceFeatureGroup*>(first.get());
    auto* publisherB = dynamic_cast<IGetPublishedDeviceFeatureGroup*>(second.get());
    ASSERT_NE(publisherA, nullptr);
    ASSERT_NE(publisherB, nullptr);
    EXPECT_NE(publisherA->GetPublishedDeviceFeatureGroup(), publisherB->GetPublishedDeviceFeatureGroup());
    EXPECT_NE(Find<Features::IStatusItemsDeviceFeature>(*first),
              Find<Features::IStatusItemsDeviceFeature>(*second));
    // The unit provider and the stage catalogue are the process's.
    EXPECT_EQ(DI::DeviceRootModule::GetUnitProvider(), DI::DeviceRootModule::GetUnitProvider());
    EXPECT_EQ(&DI::DeviceRootModule::GetConnectedProductFactory(), &DI::DeviceRootModule::GetConnectedProductFactory());
}

TEST_F(DadazATest, DestroyingAPollingDeviceWhileStatusArrivesIsClean) {
    Testing::ScriptDcServo(bed.controller);
    for (int round = 0; round < 5; ++round) {
        auto device = Create();
        ASSERT_EQ(device->SetOperatingModes(Modes | ZORV_OperatingMode_AutomaticStatusPolling), ResultCode::Success);
        for (int i = 0; i < 20; ++i) {
            bed.controller.Push(Testing::UniversalStatusPush(0x50, i, 0), std::chrono::milliseconds(i / 2));
        }
        ASSERT_TRUE(bed.controller.WaitForWritten(bed.controller.Written().size() + 2, 2000ms));
        device.reset();
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
