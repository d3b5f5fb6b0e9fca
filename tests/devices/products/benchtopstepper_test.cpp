// Behaviour the benchtop stepper products have beyond their rows in
// producttable_test.cpp: the connect modes, the stepper status items, the
// bounded and widened settings, the stage chosen by name (with the actuator
// type on the fourth generation), identification, the enable settle and the
// rack main unit without a record. The four channel products are one
// feature set with two choices, so each behaviour runs over the four.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/devicefeaturegroup.h"
#include "devices/featurelookup.h"
#include "devices/products/benchtopstepperchannelfeatures.h"
#include "devices/products/quorra.h"
#include "devices/products/quorrav4.h"
#include "devices/products/quorrx.h"
#include "devices/products/quorrxlogicalchannel.h"
#include "devices/products/quorrxv4logicalchannel.h"
#include "devices/qeldevicefactory.h"
#include "support/hardwareinforeply.h"
#include "support/scripteddevicebed.h"
#include "support/scriptedproduct.h"
#include "support/scriptedstepper.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::ScriptedController;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// One row of the parameter table. The factory picks the product by deviceType, and address ends up
// in the packets the tests compare. rackBay and actuatorType are not passed to the device: they
// switch the expected traffic, such as the second hardware request of a bay or the FE 04 packet
// when a stage is chosen.
struct StepperProduct {
    const char* name;
    ZORV_DeviceType deviceType;
    std::uint8_t address;
    Testing::StepperChannelScript script;
    bool rackBay;
    bool actuatorType;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of StepperProduct. Failures then show the product's name instead of a dump of the struct's
// bytes.
void PrintTo(const StepperProduct& product, std::ostream* out) { *out << product.name; }

// The names become suffixes of the test names, so they must be unique and made of letters, digits
// or underscores. The device types must agree with those ExpectStepperRegistrationOrder derives
// from the feature sets.
const StepperProduct StepperProducts[] = {
    {"RackBay", 6, 0x21, {90000001, 3, 3, 1, 5, true}, true, false},
    {"RackBayV4", 14, 0x22, {90000002, 4, 4, 0, 0, true}, true, true},
    {"SingleUnit", 15, 0x50, {40000001, 3, 3, 1, 5, false}, false, false},
    {"SingleUnitV4", 16, 0x50, {40000002, 5, 4, 0, 0, false}, false, true},
};

// Completes a six-byte packet from the text of its first four bytes: "11 00 01 00" with address
// 0x21 gives "11 00 01 00 21 01". The result is compared as text with the journal, so the
// upper-case digits and single spaces matter. Those 17 characters and the terminator fit the
// buffer of 40.
std::string StepperPacket(const char* head, std::uint8_t address) {
    char text[40];
    std::snprintf(text, sizeof(text), "%s %02X 01", head, address);
    return text;
}

// One channel product from the library's factory on its scripted controller
// of the simulated stream, at its own address.
class StepperChannelTest : public ::testing::TestWithParam<StepperProduct> {
protected:
    // The bed brings a controller at its own address, so a second one on the same stream is made
    // just for a product that sits elsewhere.
    StepperChannelTest() : bed(false) {
        if (GetParam().address != Testing::ScriptedDeviceBed::Address) {
            elsewhere.emplace(bed.stream, GetParam().address);
        }
    }

    // Tests script and inspect the controller through this function, because bed.controller is at
    // the wrong address for a product that has `elsewhere` set.
    ScriptedController& Controller() { return elsewhere ? *elsewhere : bed.controller; }

    // Created with `record` (the script's when not given) and connected with
    // `modes`; the controller is scripted after the test's own steps.
    std::shared_ptr<IQelDevice> Connect(ZORV_OperatingMode modes, bool withRecord = true) {
        // The answers must be in place before SetOperatingModes below, which sends the connect's
        // requests.
        Testing::ScriptStepperChannel(Controller(), GetParam().script);
        auto info = std::make_shared<ZORV_DeviceInfo>();
        info->deviceType = GetParam().deviceType;
        std::snprintf(info->device, sizeof(info->device), "%u", GetParam().script.serialNumber);
        ResultCode created = ResultCode::Fail;
        auto device = factory.Create(
            info, std::byte{GetParam().address}, bed.stream, bed.stream, modes,
            withRecord ? Testing::HardwareInfoRecord(Testing::StepperChannelTable(GetParam().script).hardware)
                       : nullptr,
            created);
        // ASSERT macros cannot be used in a function that returns a value, so these stay EXPECT. A
        // failed creation can therefore hand back a null pointer, which the tests check for before
        // they use the device.
        EXPECT_EQ(created, ResultCode::Success);
        if (device) {
            EXPECT_EQ(device->SetOperatingModes(modes), ResultCode::Success);
        }
        // Marks the end of the connect's traffic. Since() cuts the journal here, so a test sees
        // what its own calls caused.
        connected = bed.journal->Written().size();
        return device;
    }

    template <typename Feature>
    Feature& Find(IQelDevice& device) {
        Feature* feature = nullptr;
        EXPECT_EQ(FindFeature<Feature>(device, feature), ResultCode::Success);
        return *feature;
    }

    // Written since the connect.
    std::vector<std::string> Since() const {
        // The cut stays at the connect and does not move with each call, so a later call in the
        // same test returns the earlier packets again, followed by the new ones.
        const auto written = bed.journal->Written();
        return {written.begin() + static_cast<std::ptrdiff_t>(connected), written.end()};
    }

    std::vector<ZORV_StatusItem> Items(IQelDevice& device) {
        // 32 records leave room beyond the 15 items the status test counts; the resize below drops
        // those that were not filled.
        std::vector<ZORV_StatusItem> records(32);
        std::uint16_t returned = 0;
        EXPECT_EQ(Find<Features::IStatusItemsDeviceFeature>(device).GetStatusItems(0, 32, records[0], returned),
                  ResultCode::Success);
        records.resize(returned);
        return records;
    }

    void Deliver(const Bytes& packet) const {
        // Feeds bytes in from the controller's side. The tests read the device's state straight
        // afterwards without waiting, so they count on the packet having been processed when this
        // returns.
        bed.stream->WriteSimulatorResponseBytes(packet.data(), static_cast<unsigned>(packet.size()));
    }

    std::string Packet(const char* head) const { return StepperPacket(head, GetParam().address); }

    // Members are built in this order and destroyed in reverse. The bed has to come first, because
    // `elsewhere` works on its stream and the factory takes its log.
    Testing::ScriptedDeviceBed bed;
    std::optional<ScriptedController> elsewhere;
    QelDeviceFactory factory{bed.log, nullptr};
    std::size_t connected = 0;
};

TEST_P(StepperChannelTest, ConnectModesAndTheFinalCloseWriteWhatTheModesAllow) {
    struct Case {
        const char* name;
        ZORV_OperatingMode modes;
        bool hardwareRequests;
        bool loads;
        bool disconnect;
    };
    // Each row after the first adds one flag to the default modes and turns exactly one
    // expectation off, so a flag that also suppressed something else would fail its row.
    const Case cases[] = {
        {"default", ZORV_OperatingMode_Default, true, true, true},
        {"no hardware request", ZORV_OperatingMode_Default | 0x200000, false, true, true},
        {"no loads", ZORV_OperatingMode_Default | 0x10000, true, false, true},
        {"no disconnect", ZORV_OperatingMode_Default | 0x20000, true, true, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case gets its own bed, controller and factory. The fixture's bed lasts for the
        // whole test, and the packets of the four cases would run together in its journal.
        Testing::ScriptedDeviceBed caseBed(false);
        std::optional<ScriptedController> caseController;
        if (GetParam().address != Testing::ScriptedDeviceBed::Address) {
            caseController.emplace(caseBed.stream, GetParam().address);
        }
        ScriptedController& controller = caseController ? *caseController : caseBed.controller;
        Testing::ScriptStepperChannel(controller, GetParam().script);
        QelDeviceFactory caseFactory(caseBed.log, nullptr);
        auto info = std::make_shared<ZORV_DeviceInfo>();
        info->deviceType = GetParam().deviceType;
        ResultCode created = ResultCode::Fail;
        auto device = caseFactory.Create(
            info, std::byte{GetParam().address}, caseBed.stream, caseBed.stream, each.modes,
            Testing::HardwareInfoRecord(Testing::StepperChannelTable(GetParam().script).hardware), created);
        // This call does the connect, and it has to succeed even when the modes hold back the
        // requests or the loads.
        ASSERT_EQ(device->SetOperatingModes(each.modes), ResultCode::Success);
        std::vector<std::string> written = caseBed.journal->Written();
        // Captures `written` by reference, and that vector is assigned again for the close, so the
        // connect's packets have to be counted before then.
        const auto count = [&written](const std::string& head) {
            return std::count_if(written.begin(), written.end(),
                                 [&head](const std::string& packet) { return packet.starts_with(head); });
        };
        // A bay asks twice, once for itself and once for the main unit at 0x11, while a single
        // unit asks once. The short prefix counts both requests; the full text in the next check
        // picks out the main unit's.
        EXPECT_EQ(count("05 00"), each.hardwareRequests ? (GetParam().rackBay ? 2 : 1) : 0);
        EXPECT_EQ(count("05 00 00 00 11 01"), each.hardwareRequests && GetParam().rackBay ? 1 : 0);
        EXPECT_EQ(count("14 04"), each.loads ? 1 : 0) << "velocity, the last load";
        EXPECT_EQ(count("E7 04"), each.loads && GetParam().rackBay ? 1 : 0) << "joystick, bays only";
        EXPECT_EQ(count("E4 04"), 0) << "profile mode is never loaded";
        // Whatever the modes leave out, the connect ends with this same packet.
        EXPECT_EQ(written.back(), Packet("11 00 01 00"));
        for (const std::string& packet : written) {
            EXPECT_FALSE(packet.starts_with("6C 04")) << "no end-of-move messages";
            EXPECT_FALSE(packet.starts_with("FE 04")) << "no stage before one is chosen";
        }

        // Taken before the shutdown, so that the slice below holds the closing packets alone.
        const std::size_t before = written.size();
        device->ShutdownDevice(true);
        written = caseBed.journal->Written();
        std::vector<std::string> close(written.begin() + static_cast<std::ptrdiff_t>(before), written.end());
        // With default modes a single unit at 0x50 writes "12 00 01 00 50 01" and then "02 00 00
        // 00 50 01". On a bay, or with the disconnect turned off, the first packet stands alone.
        // The array match fixes the order and rejects extra packets.
        std::vector<std::string> expected{Packet("12 00 01 00")};
        // A bay leaves saying goodbye to the rack's main unit.
        if (each.disconnect && !GetParam().rackBay) {
            expected.push_back(Packet("02 00 00 00"));
        }
        EXPECT_THAT(close, ElementsAreArray(expected));
    }
}

TEST_P(StepperChannelTest, WithoutARecordThereIsNoCalibrationFileAndTheConnectGoesOn) {
    // Connect already expects success from both creation and connecting with a null record. What
    // is left to check is the calibration answer and that the connect ran through to its last
    // packet.
    const auto device = Connect(ZORV_OperatingMode_Default, false);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Find<Features::ICalibrationDeviceFeature>(*device).AutoSetCalibration(),
              ResultCode::CalibrationFileNotPresent);
    EXPECT_EQ(bed.journal->Written().back(), Packet("11 00 01 00"));
}

TEST_P(StepperChannelTest, AStatusChangesOnlyTheItemsItChangesAndCode36000SetsItem39) {
    const auto device = Connect(ZORV_OperatingMode_Default);
    ASSERT_NE(device, nullptr);
    // Takes a snapshot of the items in list order, reading each through integerValue whatever its
    // type, so that two snapshots can be compared as plain vectors.
    const auto values = [this, &device] {
        std::vector<std::int64_t> result;
        for (const ZORV_StatusItem& item : Items(*device)) {
            const ZORV_Value value = item.value;
            result.push_back(value.integerValue);
        }
        return result;
    };
    // The two counts differ, so items stored the wrong way round would show. 0x80000400 sets bits
    // 31 and 10.
    Deliver(Testing::StepperStatusPush(GetParam().address, 1000, 2000, 0x80000400U));  // homed, enabled
    const auto first = values();
    // Stops the test here when the count is wrong, because the lines below index into the list.
    ASSERT_EQ(first.size(), 15U);
    EXPECT_EQ(first[0], 1000);
    EXPECT_EQ(first[1], 2000);
    Deliver(Testing::StepperStatusPush(GetParam().address, 1000, 2001, 0x80000400U));
    auto second = values();
    EXPECT_EQ(second[1], 2001);
    // Puts the old count back at the one index that may differ, so that comparing the whole
    // vectors covers the other 14 items.
    second[1] = first[1];
    EXPECT_EQ(second, first) << "only the encoder count changed";

    // The code travels low byte first: 36000 is 0x8CA0, hence A0 8C. Byte 5 is the sender's
    // address and is replaced below, and the resize fills the rest of the response with zeros.
    Bytes rich = Testing::Hex("81 00 44 00 81 00 01 00 A0 8C");  // code 36000
    rich[5] = std::byte{GetParam().address};
    rich.resize(6 + sizeof(ZORV_RichResponse));
    Deliver(rich);
    ZORV_StatusItem item39{};
    ASSERT_EQ(Find<Features::IStatusItemsDeviceFeature>(*device).GetStatusItem(39, item39), ResultCode::Success);
    // The unary plus promotes the boolean member to a plain int, which is then compared and
    // printed as a number.
    EXPECT_EQ(+item39.value.booleanValue, 1);
}

TEST_P(StepperChannelTest, ThePositionLoopIsBoundedAndBowIndexAndProfileTwoAreSent) {
    const auto device = Connect(ZORV_OperatingMode_Default);
    ASSERT_NE(device, nullptr);
    auto& settings = Find<Features::ISettingsDeviceFeature>(*device);
    const auto set = [&settings](const char* name, std::int64_t value) {
        ZORV_Value written{};
        written.integerValue = value;
        return settings.SetSetting(name, written, std::nullopt);
    };
    // The clip's limit is pinned from both sides: 61440 is refused here and 61439 is accepted
    // below. The tolerance is tried at 1048576, which is 2 to the power 20.
    EXPECT_EQ(set("controlLoops.position.outputClip", 61440), ResultCode::InvalidArgument);
    EXPECT_EQ(set("controlLoops.position.outputTolerance", 1048576), ResultCode::InvalidArgument);
    // A refused value must be stopped before anything is written to the controller.
    EXPECT_THAT(Since(), IsEmpty());
    EXPECT_EQ(set("controlLoops.position.outputClip", 61439), ResultCode::Success);
    // 18 is 0x12, so the packet checked below ends with the channel, 01 00, and then 12 00.
    EXPECT_EQ(set("move.bowIndex", 18), ResultCode::Success);
    ZORV_ProfileModeParams profile{};
    profile.profile = 2;
    EXPECT_EQ(Find<Features::IProfileModeParamsDeviceFeature>(*device).SetProfileModeParams(profile),
              ResultCode::Success);
    const auto sent = Since();
    // Three accepted calls give three packets in the order of the calls, so a setter that also
    // read its value back would fail here.
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_TRUE(sent[0].starts_with("29 05")) << sent[0];
    EXPECT_TRUE(sent[1].starts_with("F4 04")) << sent[1];
    EXPECT_TRUE(sent[1].ends_with("01 00 12 00")) << sent[1];
    EXPECT_TRUE(sent[2].starts_with("E3 04")) << sent[2];

    std::string modes;
    ASSERT_EQ(settings.GetSettingDiscreteValues("limits.softLimitOperatingMode", modes), ResultCode::Success);
    // The layout of the returned list is not fixed by this test, so the mode names are looked up
    // as substrings.
    for (const char* mode : {"Ignored", "Immediate Stop", "Profiled Stop"}) {
        EXPECT_NE(modes.find(mode), std::string::npos) << modes;
    }
    EXPECT_EQ(modes.find("Restrict Moves"), std::string::npos) << modes;
}

TEST_P(StepperChannelTest, AStageIsChosenByNameAndTheFourthGenerationSendsItsIdFirst) {
    Controller().Allow(Testing::Hex(Packet("FE 04 B2 00")));
    const auto device = Connect(ZORV_OperatingMode_Default);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Find<Features::IMoveHomeDeviceFeature>(*device).MoveHome(0ms), ResultCode::ConnectedProductNotSet);
    EXPECT_EQ(Find<Features::IMoveAbsoluteDeviceFeature>(*device).MoveAbsolute(10, 0ms),
              ResultCode::ConnectedProductNotSet);

    auto& preset = Find<Features::IPresetConnectedProductDeviceFeature>(*device);
    EXPECT_EQ(preset.SetConnectedProduct("VELMOH "), ResultCode::ConnectedProductNotSupported);
    EXPECT_EQ(preset.SetConnectedProduct("NOSUCHSTAGE"), ResultCode::ConnectedProductNotSupported);
    // This one check covers the two refused moves and the two refused names above: none of them
    // may write a packet.
    EXPECT_THAT(Since(), IsEmpty());
    ASSERT_EQ(preset.SetConnectedProduct("VELMOF"), ResultCode::Success);
    const auto sent = Since();
    if (GetParam().actuatorType) {
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), Packet("FE 04 B2 00"));
    }
    // Skips the id packet where one is due and starts at the first packet elsewhere. A second id,
    // or any id from a product without the actuator type, therefore fails. For those products an
    // empty list is accepted.
    for (std::size_t i = GetParam().actuatorType ? 1 : 0; i < sent.size(); ++i) {
        EXPECT_FALSE(sent[i].starts_with("FE 04")) << sent[i];
    }
    std::string name;
    EXPECT_EQ(Find<Features::IConnectedProductDeviceFeature>(*device).GetConnectedProductName(name),
              ResultCode::Success);
    EXPECT_EQ(name, "VELMOF");
}

TEST_P(StepperChannelTest, IdentifyGoesToTheChannelsOwnAddressAndEnablingSettlesBeforeTheReadBack) {
    const std::string enable = Packet("10 02 01 01");
    const std::string read = Packet("11 02 01 00");
    Controller().Expect(Testing::Hex(enable));
    Bytes reply = Testing::Hex("12 02 01 01 01 00");
    // The last byte of the reply names its sender, so the 00 is replaced by the channel's address
    // before the reply is scripted.
    reply[5] = std::byte{GetParam().address};
    Controller().Expect(Testing::Hex(read)).Reply(reply);
    Controller().Allow(Testing::Hex(Packet("23 02 00 00")));
    const auto device = Connect(ZORV_OperatingMode_Default);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(Find<Features::IIdentifyDeviceFeature>(*device).Identify(), ResultCode::Success);
    // A bay has to put its own 0x21 or 0x22 in this packet, not the main unit's 0x11.
    EXPECT_THAT(Since(), ElementsAre(Packet("23 02 00 00")));

    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Find<Features::IChannelEnableStateDeviceFeature>(*device).SetChannelEnableState(1, 500ms),
              ResultCode::Success);
    // Only a lower bound is checked, so a slow machine cannot fail the test. The clock is a steady
    // one, which changes to the system time do not disturb.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    EXPECT_THAT(Since(), ElementsAre(Packet("23 02 00 00"), enable, read));
}

TEST_P(StepperChannelTest, AutomaticPollingAsksTheStepperStatusAlone) {
    // End-of-move messages and automatic polling.
    const auto device = Connect(ZORV_OperatingMode{0x102});
    ASSERT_NE(device, nullptr);
    // The poll timer's first request, and its answer stored.
    const std::size_t before = Controller().Requests().size();
    ASSERT_TRUE(Controller().WaitForRequests(before + 1, 60s));
    // Copied before the shutdown, whose closing packets the loop below would reject.
    const std::vector<std::string> polled = Since();
    device->ShutdownDevice(false);
    ASSERT_FALSE(polled.empty());
    EXPECT_EQ(polled.front(), Packet("80 04 01 00"));
    // Each answer is acknowledged with yes-flash-programming.
    for (const std::string& packet : polled) {
        // The timer may fire again before the copy is taken, so the number and order of packets
        // after the first are left open.
        EXPECT_TRUE(packet == Packet("80 04 01 00") || packet == Packet("17 00 00 00")) << packet;
    }
}

INSTANTIATE_TEST_SUITE_P(BenchtopSteppers, StepperChannelTest, ::testing::ValuesIn(StepperProducts),
                         [](const ::testing::TestParamInfo<StepperProduct>& each) { return each.param.name; });

// The registration order of each channel product, from its own feature
// set: the automatic status updates second, the disconnect sixth on a single
// unit, the joystick twelfth on a bay, the stepper loop thirteenth, the
// rich response just before the response, and the actuator type before the
// stepper status on the fourth generation.
template <typename Product>
void ExpectStepperRegistrationOrder(std::size_t processors) {
    auto info = std::make_shared<ZORV_DeviceInfo>();
    typename Product::Features* features = nullptr;
    ResultCode created = ResultCode::Fail;
    Testing::ScriptedDeviceBed orderBed(false);
    QelDeviceFactory orderFactory(orderBed.log, nullptr);
    // The two traits give the device type: actuator type with joystick is 14, actuator type alone
    // 16, joystick alone 6 and neither 15.
    info->deviceType = Product::Features::SetsActuatorType ? (Product::Features::HasJoystick ? 14 : 16)
                                                           : (Product::Features::HasJoystick ? 6 : 15);
    // The order is read straight after creation, so there is no connect and no scripted
    // controller, and one address serves the bays as well.
    const auto device = orderFactory.Create(info, std::byte{0x50}, orderBed.stream, orderBed.stream,
                                            ZORV_OperatingMode_Default, nullptr, created);
    ASSERT_EQ(created, ResultCode::Success);
    // The cast also proves that the factory chose this class for the device type.
    auto* product = dynamic_cast<Product*>(device.get());
    ASSERT_NE(product, nullptr);
    features = &product->GetFeatures();
    const auto* group = dynamic_cast<const DeviceFeatureGroup*>(product->GetPublishedDeviceFeatureGroup());
    ASSERT_NE(group, nullptr);
    const auto& registered = group->GetRoles().messageProcessors;
    ASSERT_EQ(registered.size(), processors);
    // Gives the place counted from 1. A processor that is not registered comes out one past the
    // end, for example 37 in a list of 36, which matches none of the fixed places below.
    const auto at = [&registered](const Features::IQelMessageProcessor* processor) {
        return static_cast<std::size_t>(std::find(registered.begin(), registered.end(), processor) -
                                        registered.begin()) + 1;
    };
    EXPECT_EQ(at(&features->adcInputs), 1U);
    EXPECT_EQ(at(&features->automaticStatusUpdates), 2U);
    EXPECT_EQ(at(&features->stepperLoopParams), 13U);
    EXPECT_EQ(at(&features->richResponse) + 1, at(&features->response));
    EXPECT_EQ(at(&features->yesFlashProgramming), processors);
    // The branch not taken is discarded at compile time, so a feature set need not have the member
    // it names.
    if constexpr (Product::Features::HasDisconnect) {
        EXPECT_EQ(at(&features->disconnect), 6U);
    }
    if constexpr (Product::Features::HasJoystick) {
        EXPECT_EQ(at(&features->joystickParams), 12U);
    }
    if constexpr (Product::Features::SetsActuatorType) {
        EXPECT_EQ(at(&features->setActuatorType), 32U);
    }
}

TEST(StepperRegistrationTest, EachChannelProductRegistersInItsOrder) {
    // A failed ASSERT leaves the helper but not this test, so the remaining products are still
    // checked. The fourth generation's 37 is the 36 of the others plus the actuator type.
    ExpectStepperRegistrationOrder<QuorrXLogicalChannel>(36);
    ExpectStepperRegistrationOrder<QuorrXv4LogicalChannel>(37);
    ExpectStepperRegistrationOrder<QuorrA>(36);
    ExpectStepperRegistrationOrder<QuorrAv4>(37);
}

// The rack's main unit without a hardware record: no bays, so loading asks
// nothing and succeeds.
TEST(StepperRackTest, WithoutARecordTheMainUnitHasNoBaysAndLoadsNothing) {
    Testing::ScriptedDeviceBed rackBed(false);
    ScriptedController controller(rackBed.stream, 0x11);
    Testing::ScriptStepperRack(controller, 70000001, 0x0102);
    QelDeviceFactory rackFactory(rackBed.log, nullptr);
    auto info = std::make_shared<ZORV_DeviceInfo>();
    info->deviceType = 5;
    ResultCode created = ResultCode::Fail;
    auto device = rackFactory.Create(info, std::byte{0x11}, rackBed.stream, rackBed.stream,
                                     ZORV_OperatingMode_Default, nullptr, created);
    ASSERT_EQ(created, ResultCode::Success);
    ASSERT_EQ(device->SetOperatingModes(ZORV_OperatingMode_Default), ResultCode::Success);
    // The exact list shows that the main unit's own request goes out and that no query for a bay
    // follows it.
    EXPECT_THAT(rackBed.journal->Written(), ElementsAre("05 00 00 00 11 01"));

    Features::IRackIdentifyDeviceFeature* identify = nullptr;
    ASSERT_EQ(FindFeature<Features::IRackIdentifyDeviceFeature>(*device, identify), ResultCode::Success);
    // The bay number 2 travels in the third byte, while the address stays the main unit's. The
    // packet is sent even though no bays are known.
    ASSERT_EQ(identify->RackIdentify(std::byte{2}), ResultCode::Success);
    EXPECT_EQ(rackBed.journal->Written().back(), "23 02 02 00 11 01");
    device->ShutdownDevice(true);
    EXPECT_EQ(rackBed.journal->Written().back(), "02 00 00 00 11 01");
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
