// Behaviour only the compact DC servo controller has. What every product
// shows (its identity, published features, member table, settings and status
// items in order, connect bytes) is its row in producttable_test.cpp.
#include "devices/products/dadaza.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "devices/di/devicerootmodule.h"
#include "devices/featurelookup.h"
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
    return Testing::DcServoHardwareInfo(script);
}

// Overwrites byte 2, the first byte after the little-endian message id, where a header-only
// message carries its channel. The shutdown test needs both forms: channel 1 for 0x0012 and 0 for
// 0x0002.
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

    // Creates the device without connecting it; SetOperatingModes does that. The caller scripts
    // bed.controller beforehand. The check is an EXPECT because gtest's ASSERT macros return void
    // and so cannot stand in a function that returns a value.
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

    Testing::ScriptedDeviceBed bed;
    QelDeviceFactory factory{bed.log, nullptr};
};

TEST_F(DadazATest, ConnectIdentifiesTheStageAndSaysSo) {
    Testing::ScriptDcServo(bed.controller);
    const auto device = Create();
    Testing::CallbackRecorder recorder;
    // The handler goes on between creation and SetOperatingModes, because the stage is identified
    // during that call and a handler added afterwards would miss the notification.
    ASSERT_EQ(dynamic_cast<QelDevice&>(*device).AddNotificationHandler(&Testing::CallbackRecorder::OnNotification, recorder.UserData()),
              ResultCode::Success);

    ASSERT_EQ(device->SetOperatingModes(Modes), ResultCode::Success);
    EXPECT_GE(recorder.NotificationCount(ZORV_NotificationId_ConnectedProductChanged), 1U);
    std::string stage;
    ASSERT_EQ(Find<Features::IConnectedProductDeviceFeature>(*device)
                  ->GetConnectedProductName(stage),
              ResultCode::Success);
    EXPECT_EQ(stage, "GWAQ3");

}

// Each case connects on its own bed, then takes the last request the controller saw as the point
// where the sequence ended. A failure must leave nothing after the request that caused it: with
// 0x0417 unanswered the result is LoadParamsError and 0x0417 is still the last entry.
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
    // Silence on 0x04A1 does no harm once loading is skipped, and the connect runs on to 0x0011.
    // Stage id 0x000E stops the connect at 0x0005 when identification is on, yet with
    // identification off the same id lets it succeed and reach 0x0011.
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
        // Created with the plain Modes in each row; the row's own flags arrive only with
        // SetOperatingModes, so it is that call's argument that decides what is skipped.
        const auto device = caseFactory.Create(DeviceInfo(), std::byte{0x50}, caseBed.stream, caseBed.stream, Modes,
                                               HardwareInfo(each.stageId), created);
        // Creation succeeds even for a stage id the catalogue rejects; the refusal comes with the
        // connect.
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
        // 0x0012 on channel 1 is expected in both modes; 0x0002 on channel 0 follows it only
        // without the flag. ElementsAreArray fixes order and count, so one further request at
        // shutdown fails the test.
        std::vector<Bytes> expected{Header(0x0012, 1)};
        if ((modes & ZORV_OperatingMode_DoNotSendDisconnectOnFinalClose) == 0) {
            expected.push_back(Header(0x0002, 0));
        }
        EXPECT_THAT(shutdown, ElementsAreArray(expected));
    }
}

TEST_F(DadazATest, TheThreeUnitConverterAccessorsAnswerWithOneObject) {
    Testing::ScriptDcServo(bed.controller);
    const auto device = Create();
    auto* converter = Find<Features::IUnitConverterDeviceFeature>(*device);
    auto* provider = Find<Features::IUnitConverterProviderDeviceFeature>(*device);
    auto* initializer = Find<Features::IInitializeMotorUnitConverterDeviceFeature>(*device);
    // Three failed lookups could give three nulls, which compare equal below, so one real pointer
    // has to be established first.
    ASSERT_NE(converter, nullptr);
    // The interfaces may sit at different addresses within one object. dynamic_cast to void*
    // yields the start of the most derived object, which makes the pointers comparable.
    EXPECT_EQ(dynamic_cast<void*>(converter), dynamic_cast<void*>(provider));
    EXPECT_EQ(dynamic_cast<void*>(converter), dynamic_cast<void*>(initializer));
}

TEST_F(DadazATest, SettingsByIndexComeProviderByProviderAndNameTheirDiscreteValues) {
    Testing::ScriptDcServo(bed.controller);
    const auto device = Create();
    ASSERT_EQ(device->SetOperatingModes(Modes), ResultCode::Success);
    auto* settings = Find<Features::ISettingsDeviceFeature>(*device);
    ASSERT_NE(settings, nullptr);

    // DC PID first, velocity last, each in key order; the 47 names the
    // text exports list.
    std::vector<ZORV_Setting> indexed(60);
    std::uint16_t copied = 0;
    ASSERT_EQ(settings->GetSettings(0, 60, indexed.data(), copied), ResultCode::Success);
    // Must stop the test on failure: with copied at 0 the index copied - 1 below would fall
    // outside the vector.
    ASSERT_EQ(copied, 47U);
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
    // The value is held as an integer or a boolean depending on the item, so the lambda picks the
    // member by id and widens both to one type for the step table.
    const auto item = [items](ZORV_StatusItemId id) {
        ZORV_StatusItem record{};
        EXPECT_EQ(items->GetStatusItem(id, record), ResultCode::Success);
        return id == ZORV_StatusItemId_UnrecognisedError ? record.value.integerValue
                                                          : static_cast<std::int64_t>(record.value.booleanValue);
    };
    // Builds a whole packet: six header bytes announcing 0x44 = 68 data bytes, two more bytes,
    // then the code low byte first, so 34000 (0x84D0) becomes D0 84. resize fills the rest of the
    // record with zeros.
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
    // The steps run on one device and build on each other. 34000 sets the E2PROM item, 35002 adds
    // overcurrent without clearing it, 1 raises the unrecognised item beside both, and 0x8000 puts
    // all three back to 0. Reordering the rows would change the expected values.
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
    // The message has id 0x04B9, four data bytes, channel 1 and group 0 in the last two. The
    // device is not connected in this test, so this is the only request the list may hold.
    bed.controller.Allow("B9 04 04 00 D0 01 01 00 00 00");
    const auto device = Create();
    ASSERT_EQ(Find<Features::IPersistParamsDeviceFeature>(*device)->PersistParams(0),
              ResultCode::Success);
    EXPECT_THAT(bed.controller.Requests(), ElementsAreArray({Hex("B9 04 04 00 D0 01 01 00 00 00")}));
}

TEST_F(DadazATest, TwoDevicesHaveTheirOwnGroupsStoresAndCommands) {
    Testing::ScriptDcServo(bed.controller);
    const auto first = Create();
    // Shares the bed and address 0x50 with the first device and differs only in its serial, yet
    // has to get a feature group and a status item store of its own.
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
    // Repeating the round gives the race between arriving status and destruction several chances
    // to show. Nothing is checked after the reset: a fault would appear as a crash or a hang.
    for (int round = 0; round < 5; ++round) {
        auto device = Create();
        ASSERT_EQ(device->SetOperatingModes(Modes | ZORV_OperatingMode_AutomaticStatusPolling), ResultCode::Success);
        for (int i = 0; i < 20; ++i) {
            bed.controller.Push(Testing::UniversalStatusPush(0x50, i, 0), std::chrono::milliseconds(i / 2));
        }
        // Waits for two more messages than are written at this moment, for up to 60 s, so that the
        // reset falls while the device is exchanging messages.
        ASSERT_TRUE(bed.controller.WaitForWritten(bed.controller.Written().size() + 2, 60s));
        device.reset();
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
