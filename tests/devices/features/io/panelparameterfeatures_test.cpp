/*
 * Runs the shared parameter-feature suite over a table that describes the records of five
 * features, then tests what the table does not express for four of them and for three more
 * features. The table ties each setting to its place in the record, and the later tests rely on
 * the same offsets when they spell out messages. The usual path is that a scripted reply fills the
 * cache, a changed setting is merged into the cached record, and the whole record goes out again.
 * Reads with a timeout of 0ms then show the cache, and the recorded events show which changes were
 * announced.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/io/buttonparamsdevicefeature.h"
#include "devices/features/io/encodercounterdevicefeature.h"
#include "devices/features/io/iotriggerparamsdevicefeature.h"
#include "devices/features/io/joystickparamsdevicefeature.h"
#include "devices/features/io/lcddisplayparamsdevicefeature.h"
#include "devices/features/io/lcdmoveparamsdevicefeature.h"
#include "devices/features/io/tesselmmilockdevicefeature.h"
#include "devices/features/io/wybornauxioconfigurationparamsdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/fakedevicecounts.h"
#include "support/featurebed.h"
#include "support/hexbytes.h"
#include "support/parameterfeaturesuite.h"
#include "support/valuebuilders.h"

// The panel and I/O features that are one descriptor each: their rows of the
// parameter-feature suite, then what each has of its own.
namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace Testing::ParameterSuite;
using namespace std::chrono_literals;
using Testing::Boolean;
using Testing::FakeDeviceCounts;
using Testing::FeatureBed;
using Testing::Integer;

// Given to the beds of the LCD display and auxiliary I/O tests, whose messages carry 11 where
// those of the other features here carry 50, and have no channel word.
constexpr std::uint8_t PanelMainUnit = 0x11;

// Built once on the first call and kept until the program ends, so the reference stays valid in
// the factory lambdas, which run after the table was made.
const FakeDeviceCounts& TwoPortsTwoInputs() {
    static const FakeDeviceCounts counts = [] {
        FakeDeviceCounts c;
        c.ioPorts = 2;
        c.auxIoUserInputs = 2;
        return c;
    }();
    return counts;
}

const DiscreteValues Polarities{{1, "Active is Logic High"}, {2, "Active is Logic Low"}};

// One row per feature: the ids of the set, request and get messages, the record size in bytes, the
// notification id, the message's name in the log, the settings, and the setting names in a second
// order. A setting's first numbers are its offset and size in the record, not counting header and
// channel word; then come whether it is signed, its limits and whether it is read-only. In the
// Buttons row the last field starts at 12 and takes 2 bytes, which gives the record size 14.
std::vector<FeatureCase> PanelCases() {
    return {
        {"Buttons",
         MakerFrom<ButtonParamsDeviceFeature>([](auto command) {
             // 0x18 sets bits 3 and 4, which makes both program times read-only; the true in their
             // rows depends on this mask.
             return std::make_shared<ButtonParamsDeviceFeature>(FirmwareVersion(), command, std::uint16_t{0x18});
         }),
         0x04B6,
         0x04B7,
         0x04B8,
         14,
         57,
         "HCMSG_MOT_GET_BUTTONPARAMS",
         {{"buttons.mode", 0, 2, false, {}, {}, false, "Buttons|Mode", 0, 0, {{1, "Jog"}, {2, "Move To Preset Position"}}},
          {"buttons.button1PresetPosition", 2, 4, true, I32Min, I32Max, false, "Buttons|Button 1 Preset Position", 1, 1,
           {}},
          {"buttons.button2PresetPosition", 6, 4, true, I32Min, I32Max, false, "Buttons|Button 2 Preset Position", 1, 1,
           {}},
          {"buttons.button1PresetPositionProgramTime", 10, 2, false, 0, 65535, true,
           "Buttons|Button 1 Preset Position Program Time", 6, 15, {}},
          {"buttons.button2PresetPositionProgramTime", 12, 2, false, 0, 65535, true,
           "Buttons|Button 2 Preset Position Program Time", 6, 15, {}}},
         {"buttons.mode", "buttons.button1PresetPosition", "buttons.button2PresetPosition",
          "buttons.button1PresetPositionProgramTime", "buttons.button2PresetPositionProgramTime"}},
        {"Joystick",
         Maker<JoystickParamsDeviceFeature>(),
         0x04E6,
         0x04E7,
         0x04E8,
         18,
         16,
         "HCMSG_MOT_GET_JOYSTICKPARAMS",
         {{"joystick.lowGearMaxVelocity", 0, 4, false, 0, U32Max, false, "Joystick|Low Gear Max Velocity", 2, 8, {}},
          {"joystick.highGearMaxVelocity", 4, 4, false, 0, U32Max, false, "Joystick|High Gear Max Velocity", 2, 8, {}},
          {"joystick.lowGearAcceleration", 8, 4, false, 0, U32Max, false, "Joystick|Low Gear Acceleration", 3, 9, {}},
          {"joystick.highGearAcceleration", 12, 4, false, 0, U32Max, false, "Joystick|High Gear Acceleration", 3, 9,
           {}},
          {"joystick.directionSense", 16, 2, false, {}, {}, false, "Joystick|Direction Sense", 0, 0,
           {{1, "Positive"}, {2, "Negative"}}}},
         {"joystick.lowGearMaxVelocity", "joystick.highGearMaxVelocity", "joystick.lowGearAcceleration",
          "joystick.highGearAcceleration", "joystick.directionSense"}},
        {"LcdDisplay",
         Maker<LcdDisplayParamsDeviceFeature>(),
         0x0543,
         0x0544,
         0x0545,
         28,
         21,
         "HCMSG_MOT_GET_LCDDISPLAYPARAMS",
         {{"knob.sensitivity", 0, 2, true, -32768, 32767, false, "Knob|Sensitivity", 0, 0, {}},
          {"lcdDisplay.brightness", 2, 2, false, 0, 100, false, "LCD Display|Brightness", 5, 0, {}},
          {"lcdDisplay.timeout", 4, 2, false, 0, 65535, false, "LCD Display|Timeout", 6, 10, {}},
          {"lcdDisplay.dimLevel", 6, 2, false, 0, 100, false, "LCD Display|Dim Level", 5, 0, {}}},
         {"knob.sensitivity", "lcdDisplay.brightness", "lcdDisplay.timeout", "lcdDisplay.dimLevel"},
         0,
         ResultCode::DataNotLoaded,
         false},
        {"LcdMove",
         Maker<LcdMoveParamsDeviceFeature>(),
         0x0546,
         0x0547,
         0x0548,
         48,
         22,
         "HCMSG_MOT_GET_LCDMOVEPARAMS",
         {{"knob.acceleration", 6, 4, true, I32Min, I32Max, false, "Knob|Acceleration", 3, 9, {}},
          {"knob.jogStepSize", 2, 4, true, I32Min, I32Max, false, "Knob|Jog Step Size", 1, 7, {}},
          {"knob.jogStopMode", 14, 2, false, {}, {}, false, "Knob|Jog Stop Mode", 0, 0,
           {{1, "Immediate"}, {2, "Profiled"}}},
          {"knob.mode", 0, 2, false, {}, {}, false, "Knob|Mode", 0, 0, {{1, "Velocity"}, {2, "Jog"}}},
          {"knob.maxVelocity", 10, 4, true, I32Min, I32Max, false, "Knob|Max. Velocity", 2, 8, {}},
          {"knob.presetPosition1", 16, 4, true, I32Min, I32Max, false, "Knob|Preset Position 1", 1, 7, {}},
          {"knob.presetPosition2", 20, 4, true, I32Min, I32Max, false, "Knob|Preset Position 2", 1, 7, {}},
          {"knob.presetPosition3", 24, 4, true, I32Min, I32Max, false, "Knob|Preset Position 3", 1, 7, {}}},
         {"knob.acceleration", "knob.jogStepSize", "knob.jogStopMode", "knob.mode", "knob.maxVelocity",
          "knob.presetPosition1", "knob.presetPosition2", "knob.presetPosition3"}},
        {"IoTrigger",
         MakerFrom<IoTriggerParamsDeviceFeature>([](auto command) {
             // The feature takes its counts as two arguments, and one object serves for both. With
             // two ports and two inputs, the source row lists 1 and 2 for the ports and 4 and 5
             // for the inputs; 3 is left out, being the place of a third port.
             return std::make_shared<IoTriggerParamsDeviceFeature>(FirmwareVersion(), TwoPortsTwoInputs(),
                                                                   TwoPortsTwoInputs(), command);
         }),
         0x0260,
         0x0261,
         0x0262,
         50,
         14,
         "HCMSG_MOT_GET_MOTTRIGIOCONFIG",
         {{"triggerIn.mode", 0, 2, false, {}, {}, false, "Trigger In|Mode", 0, 0,
           {{0, "Disabled"},
            {1, "General Purpose"},
            {2, "Triggers Relative Move"},
            {3, "Triggers Absolute Move"},
            {4, "Triggers Home Move"},
            {5, "Triggers Stop Move"}}},
          {"triggerIn.source", 4, 2, false, {}, {}, false, "Trigger In|Source", 0, 0,
           {{0, "Software"}, {1, "I/O 1"}, {2, "I/O 2"}, {4, "Aux I/O User Input 1"}, {5, "Aux I/O User Input 2"}}},
          {"triggerIn.polarity", 2, 2, false, {}, {}, false, "Trigger In|Polarity", 0, 0, Polarities},
          {"triggerOut.mode", 6, 2, false, {}, {}, false, "Trigger Out|Mode", 0, 0,
           {{10, "General Purpose"},
            {11, "Active During Motion"},
            {12, "Active at Max. Velocity"},
            {13, "Pulsed in Forward Direction"},
            {14, "Pulsed in Reverse Direction"},
            {15, "Pulsed in Both Directions"},
            {16, "Active at Forward Limit"},
            {17, "Active at Reverse Limit"},
            {18, "Active at Both Limits"}}},
          {"triggerOut.polarity", 8, 2, false, {}, {}, false, "Trigger Out|Polarity", 0, 0, Polarities},
          {"triggerOut.forwardStartPosition", 10, 4, true, I32Min, I32Max, false,
           "Trigger Out|Forward Start Position", 1, 7, {}},
          {"triggerOut.forwardInterval", 14, 4, true, I32Min, I32Max, false, "Trigger Out|Forward Interval", 1, 7, {}},
          {"triggerOut.forwardNumberOfPulses", 18, 4, true, 0, I32Max, false, "Trigger Out|Forward Number of Pulses",
           0, 0, {}},
          {"triggerOut.reverseStartPosition", 22, 4, true, I32Min, I32Max, false,
           "Trigger Out|Reverse Start Position", 1, 7, {}},
          {"triggerOut.reverseInterval", 26, 4, true, I32Min, I32Max, false, "Trigger Out|Reverse Interval", 1, 7, {}},
          {"triggerOut.reverseNumberOfPulses", 30, 4, true, 0, I32Max, false, "Trigger Out|Reverse Number of Pulses",
           0, 0, {}},
          {"triggerOut.numberOfCycles", 38, 4, false, 0, I32Max, false, "Trigger Out|Number of Cycles", 0, 0, {}},
          {"triggerOut.pulseWidth", 34, 4, false, 1, 1000000, false, "Trigger Out|Pulse Width", 6, 11, {}}},
         // The input's polarity lies before its source.
         {"triggerIn.mode", "triggerIn.polarity", "triggerIn.source", "triggerOut.mode", "triggerOut.polarity",
          "triggerOut.forwardStartPosition", "triggerOut.forwardInterval", "triggerOut.forwardNumberOfPulses",
          "triggerOut.reverseStartPosition", "triggerOut.reverseInterval", "triggerOut.reverseNumberOfPulses",
          "triggerOut.numberOfCycles", "triggerOut.pulseWidth"}},
    };
}

// gtest appends CaseName's result to each test's name, so it must be unique for each row and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(PanelAndIo, ParameterFeaturesTest, ::testing::ValuesIn(PanelCases()), CaseName);

// ---- Buttons ----

TEST(ButtonParamsDeviceFeatureTest, MaskedProgramTimesAreReadOnlyOnlyThroughSettings) {
    FeatureBed<ButtonParamsDeviceFeature> f([](auto command) {
        return std::make_shared<ButtonParamsDeviceFeature>(FirmwareVersion(), command, std::uint16_t{0x18});
    });
    // In the reply, 10 00 is the length 16: a 2-byte channel word and the 14-byte record. The
    // record holds mode 1, preset 1 as 18 FC FF FF, which is -1000 in little-endian two's
    // complement, preset 2 as 0, and the program times 100 and 200.
    f.bed.controller.Expect("B7 04 01 00 50 01")
        .Reply("B8 04 10 00 81 50 01 00 01 00 18 FC FF FF 00 00 00 00 64 00 C8 00");
    ASSERT_EQ(f.feature->LoadParams(1000ms), ResultCode::Success);
    EXPECT_EQ(+f.Setting("buttons.button1PresetPosition").value.integerValue, -1000);

    for (const char* name : {"buttons.button1PresetPositionProgramTime", "buttons.button2PresetPositionProgramTime"}) {
        EXPECT_EQ(f.feature->SetSetting(name, Integer(5), std::nullopt), ResultCode::ItemIsReadOnly) << name;
    }
    // Still just the load's request, so the refused writes sent nothing.
    EXPECT_EQ(f.bed.controller.Requests().size(), 1u);

    // 2000 is 0x07D0, sent as D0 07 00 00. The read-only times 100 and 200 go out again from the
    // cache, because a write carries the whole record.
    f.bed.controller.Expect("B6 04 10 00 D0 01 01 00 01 00 D0 07 00 00 00 00 00 00 64 00 C8 00");
    EXPECT_EQ(f.feature->SetSetting("buttons.button1PresetPosition", Integer(2000), std::nullopt),
              ResultCode::Success);
    // The record setter writes every field, program times included.
    f.bed.controller.Expect("B6 04 10 00 D0 01 01 00 02 00 00 00 00 00 00 00 00 00 05 00 06 00");
    ZORV_ButtonParams params{2, 0, 0, 5, 6};
    EXPECT_EQ(f.feature->SetButtonParams(params), ResultCode::Success);
    ZORV_ButtonParams cached{};
    ASSERT_EQ(f.feature->GetButtonParams(&cached, 0ms), ResultCode::Success);
    EXPECT_EQ(+cached.button2PresetPositionProgramTime, 6);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

TEST(ButtonParamsDeviceFeatureTest, OnlyBitsThreeAndFourOfTheMaskCount) {
    // 0xFFE7 has every bit set but 3 and 4, so neither field may become read-only, the same as for
    // 0. 0x08 is bit 3 alone and locks the first button's time but not the second's.
    for (const std::uint16_t mask : {std::uint16_t{0}, std::uint16_t{0xFFE7}, std::uint16_t{0x08}}) {
        ButtonParamsDeviceFeature feature(FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>(),
                                          mask);
        ZORV_Setting first{};
        ZORV_Setting second{};
        // Succeeds although nothing was ever loaded: the read-only state comes from the mask, not
        // from device data.
        ASSERT_EQ(feature.GetSetting("buttons.button1PresetPositionProgramTime", first, 0ms), ResultCode::Success);
        ASSERT_EQ(feature.GetSetting("buttons.button2PresetPositionProgramTime", second, 0ms), ResultCode::Success);
        EXPECT_EQ(first.isReadOnly, mask == 0x08 ? 1 : 0) << mask;
        EXPECT_EQ(second.isReadOnly, 0) << mask;
    }
}

// ---- Panel lock ----

TEST(TesselMmiLockDeviceFeatureTest, TheStateTravelsInTheSecondParameterByteAndOnlyLockedReadsTrue) {
    FeatureBed<TesselMmiLockDeviceFeature> f(
        [](auto command) { return std::make_shared<TesselMmiLockDeviceFeature>(FirmwareVersion(), command); });
    ZORV_TesselMmiLockState state = 0;
    EXPECT_EQ(f.feature->GetTesselMmiLockState(&state, 0ms), ResultCode::DataNotLoaded);

    // Setting with nothing cached still sends and fills the cache.
    f.bed.controller.Expect("50 02 01 01 50 01");
    ASSERT_EQ(f.feature->SetTesselMmiLockState(ZORV_TesselMmiLockState_Locked), ResultCode::Success);
    // Read from the cache, which the set filled without a reply.
    EXPECT_EQ(+f.Setting("deviceControls.lock").value.booleanValue, 1);
    // False is sent as 2, not 0; true is sent as 1.
    f.bed.controller.Expect("50 02 01 02 50 01");
    ASSERT_EQ(f.feature->SetSetting("deviceControls.lock", Boolean(false), std::nullopt), ResultCode::Success);
    f.bed.controller.Expect("50 02 01 01 50 01");
    ASSERT_EQ(f.feature->SetSetting("deviceControls.lock", Boolean(true), std::nullopt), ResultCode::Success);
    // Each of the three sets changes the state, from nothing to 1, to 2 and back to 1, so each
    // raises the notification and then the setting.
    EXPECT_EQ(f.notifications.TakeEvents(), (std::vector<std::string>{"#18", "deviceControls.lock", "#18",
                                                                       "deviceControls.lock", "#18",
                                                                       "deviceControls.lock"}));

    // An 8-byte reply is logged and ignored; a 6-byte one for another
    // channel carrying 3 is cached as it is, and reads false.
    f.bed.controller.Expect("51 02 01 00 50 01")
        .Reply("52 02 02 00 81 50 00 00")
        .Reply("52 02 07 03 01 50");
    // The 8-byte reply does not supply a value; the 6-byte one behind it does.
    ASSERT_EQ(f.feature->GetTesselMmiLockState(&state, 1000ms), ResultCode::Success);
    EXPECT_EQ(+state, 3);
    EXPECT_EQ(+f.Setting("deviceControls.lock").value.booleanValue, 0);
    EXPECT_TRUE(f.bed.log->WaitFor(
        "Received HCMSG_MOT_GET_TESSELMMILOCK packet with unexpected size (8 bytes, expected 6). "
        "The packet was ignored.",
        60s));
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

// ---- LCD display and move ----

TEST(LcdDisplayParamsDeviceFeatureTest, TheMainUnitExchangesTheBareRecord) {
    FeatureBed<LcdDisplayParamsDeviceFeature> f(
        [](auto command) { return std::make_shared<LcdDisplayParamsDeviceFeature>(FirmwareVersion(), command); },
        PanelMainUnit, std::byte{0});
    // A 36-byte reply (as if it had a channel word) is refused; 34 bytes are
    // taken whatever bytes 6 and 7 hold.
    Testing::Bytes reply = Testing::Hex("45 05 1C 00 81 11 FF FF 32 00 0A 00 14 00");
    // The literal holds the 6 header bytes and the 8 bytes of the four fields. Padding to 34 fills
    // the other 20 record bytes with 0xAB, so that the write below can show they are kept.
    reply.resize(34, std::byte{0xAB});
    // The length 1E 00 is 30, a channel word and 28 record bytes, which makes 36 with the header.
    Testing::Bytes longReply = Testing::Hex("45 05 1E 00 81 11 01 00 FF FF 32 00 0A 00 14 00");
    longReply.resize(36);
    f.bed.controller.Expect("44 05 00 00 11 01").Reply(longReply).Reply(reply);
    ASSERT_EQ(f.feature->LoadParams(1000ms), ResultCode::Success);
    EXPECT_TRUE(f.bed.log->WaitFor(
        "Received HCMSG_MOT_GET_LCDDISPLAYPARAMS packet with unexpected size (36 bytes, expected 34). "
        "The packet was ignored.",
        60s));
    EXPECT_EQ(+f.Setting("knob.sensitivity").value.integerValue, -1);
    EXPECT_EQ(+f.Setting("lcdDisplay.brightness").value.integerValue, 50);

    // Both values lie one above the limit: 32767 for the signed 2-byte sensitivity and 100 for the
    // dim level.
    EXPECT_EQ(f.feature->SetSetting("knob.sensitivity", Integer(32768), std::nullopt), ResultCode::InvalidArgument);
    EXPECT_EQ(f.feature->SetSetting("lcdDisplay.dimLevel", Integer(101), std::nullopt), ResultCode::InvalidArgument);
    // -32768 goes out as 00 80. Brightness 50, timeout 10, dim level 20 and the 0xAB padding come
    // from the cached reply.
    Testing::Bytes set = Testing::Hex("43 05 1C 00 91 01 00 80 32 00 0A 00 14 00");
    set.resize(34, std::byte{0xAB});
    f.bed.controller.Expect(set);
    EXPECT_EQ(f.feature->SetSetting("knob.sensitivity", Integer(-32768), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

TEST(LcdDisplayParamsDeviceFeatureTest, ReservedBytesAloneRaiseTheNotificationAndNoSetting) {
    FeatureBed<LcdDisplayParamsDeviceFeature> f(
        [](auto command) { return std::make_shared<LcdDisplayParamsDeviceFeature>(FirmwareVersion(), command); },
        PanelMainUnit, std::byte{0});
    ZORV_LcdDisplayParams params{};
    // The first store fills the empty cache; whatever it raises is dropped, so that the next store
    // is judged alone.
    ASSERT_EQ(f.feature->StoreParams(params), ResultCode::Success);
    f.notifications.TakeEvents();
    // The four fields take 8 of the 28 record bytes, which leaves 20 reserved ones, so index 19 is
    // the last. No setting covers it, but the stored record differs, and that is enough to raise
    // 21.
    params.reserved[19] = 1;
    ASSERT_EQ(f.feature->StoreParams(params), ResultCode::Success);
    EXPECT_EQ(f.notifications.TakeEvents(), std::vector<std::string>{"#21"});
}

TEST(LcdMoveParamsDeviceFeatureTest, APresetWriteChangesItsFourBytesAndModesPassUnchecked) {
    FeatureBed<LcdMoveParamsDeviceFeature> f(
        [](auto command) { return std::make_shared<LcdMoveParamsDeviceFeature>(FirmwareVersion(), command); });
    // The expected writes below start from this record, so every byte outside the changed field
    // has to go out as it was loaded.
    Testing::Bytes record = Distinct(48, 0x01);
    f.bed.controller.Expect("47 05 01 00 50 01").Reply(DataPacket(0x0548, record, true, 48));
    ASSERT_EQ(f.feature->LoadParams(1000ms), ResultCode::Success);

    Testing::Bytes expected = record;
    // Preset position 2 is the 4 bytes from offset 20, and -1000 is 18 FC FF FF there, low byte
    // first.
    expected[20] = std::byte{0x18};
    expected[21] = std::byte{0xFC};
    expected[22] = std::byte{0xFF};
    expected[23] = std::byte{0xFF};
    f.bed.controller.Expect(DataPacket(0x0546, expected, false, 48));
    EXPECT_EQ(f.feature->SetSetting("knob.presetPosition2", Integer(-1000), std::nullopt), ResultCode::Success);
    // 3 is neither of the listed modes, 1 and 2, and is still sent. The expected record keeps the
    // new preset, since the second write starts from the cache the first one updated.
    expected[0] = std::byte{3};
    expected[1] = std::byte{0};
    f.bed.controller.Expect(DataPacket(0x0546, expected, false, 48));
    EXPECT_EQ(f.feature->SetSetting("knob.mode", Integer(3), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();

    // A record without channel word (54 bytes) is refused.
    EXPECT_FALSE(f.feature->ProcessQelMessage(0x0548, DataPacket(0x0548, record, true, 48, false)));
    // Header, channel word and record make 6 + 2 + 48 = 56 bytes; without the channel word, 54
    // remain.
    EXPECT_TRUE(f.bed.log->WaitFor(
        "Received HCMSG_MOT_GET_LCDMOVEPARAMS packet with unexpected size (54 bytes, expected 56). "
        "The packet was ignored.",
        60s));
}

// ---- I/O trigger ----

TEST(IoTriggerParamsDeviceFeatureTest, TheSourceOffersWhatTheCountsGive) {
    struct Case {
        std::uint8_t ports;
        std::uint8_t inputs;
        std::vector<std::int64_t> offered;
    };
    // 0 is offered in each case. Ports take the values from 1 and stop at 3, inputs take those
    // from 4 and stop at 7, so inputs keep their values when there are fewer ports: 2 ports and 2
    // inputs give 1, 2, 4 and 5. Counts of 9 add nothing beyond 3 ports and 4 inputs.
    const std::vector<Case> cases{{2, 2, {0, 1, 2, 4, 5}},
                                  {3, 0, {0, 1, 2, 3}},
                                  {3, 4, {0, 1, 2, 3, 4, 5, 6, 7}},
                                  {9, 9, {0, 1, 2, 3, 4, 5, 6, 7}},
                                  {0, 0, {0}}};
    for (const Case& c : cases) {
        FakeDeviceCounts counts;
        counts.ioPorts = c.ports;
        counts.auxIoUserInputs = c.inputs;
        IoTriggerParamsDeviceFeature feature(FirmwareVersion(), counts, counts,
                                             std::make_shared<Protocol::Qel::StandardQelCommand>());
        std::vector<std::shared_ptr<ISettingStore>> stores;
        feature.GetSettingStores(stores);
        // Has to be an assertion that stops the test, as stores[1] is read next. Index 1 is the
        // trigger source, the second setting in the feature's table row.
        ASSERT_EQ(stores.size(), 13u);
        DiscreteValues values;
        stores[1]->GetDiscreteValues(values);
        std::vector<std::int64_t> offered;
        for (const auto& [value, text] : values) {
            offered.push_back(value);
        }
        // The unary plus turns the 8-bit counts into int, so they print as numbers rather than
        // characters.
        EXPECT_EQ(offered, c.offered) << +c.ports << " ports, " << +c.inputs << " inputs";
    }
}

TEST(IoTriggerParamsDeviceFeatureTest, ModesTakeWhatTheirFieldHoldsAndIntervalsKeepTheirSign) {
    FeatureBed<IoTriggerParamsDeviceFeature> f([](auto command) {
        return std::make_shared<IoTriggerParamsDeviceFeature>(FirmwareVersion(), TwoPortsTwoInputs(),
                                                              TwoPortsTwoInputs(), command);
    });
    // An all-zero record is the starting point, so each expected write shows just the bytes set by
    // the test.
    f.bed.controller.Expect("61 02 01 00 50 01").Reply(DataPacket(0x0262, Testing::Bytes(50), true, 50));
    ASSERT_EQ(f.feature->LoadParams(1000ms), ResultCode::Success);

    Testing::Bytes expected(50);
    // Offset 6 is the output mode. 65546 is 65536 + 10, so cut to 2 bytes it would become 10, a
    // valid mode, and the mistake would go unnoticed; the range check has to see the whole number.
    expected[6] = std::byte{10};
    // The mode's 2-byte field would keep only the low bits of 65546.
    EXPECT_EQ(f.feature->SetSetting("triggerOut.mode", Integer(65546), std::nullopt), ResultCode::InvalidArgument);
    f.bed.controller.Expect(DataPacket(0x0260, expected, false, 50));
    EXPECT_EQ(f.feature->SetSetting("triggerOut.mode", Integer(10), std::nullopt), ResultCode::Success);
    // -5 is 0xFFFFFFFB: the interval's four bytes at offsets 14 to 17 are FF, apart from the
    // lowest, which is FB.
    for (std::size_t i = 14; i < 18; ++i) {
        expected[i] = std::byte{0xFF};
    }
    expected[14] = std::byte{0xFB};
    f.bed.controller.Expect(DataPacket(0x0260, expected, false, 50));
    EXPECT_EQ(f.feature->SetSetting("triggerOut.forwardInterval", Integer(-5), std::nullopt), ResultCode::Success);
    // A source the channel does not offer still passes.
    expected[4] = std::byte{7};
    // 7 would need four inputs, and this device has two; the offered list does not limit a write
    // that fits the 2-byte field.
    f.bed.controller.Expect(DataPacket(0x0260, expected, false, 50));
    EXPECT_EQ(f.feature->SetSetting("triggerIn.source", Integer(7), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

// ---- Encoder counter ----

TEST(EncoderCounterDeviceFeatureTest, ASetIsCachedAtOnceAndRepliesOfAnyChannelAreTaken) {
    FeatureBed<EncoderCounterDeviceFeature> f(
        [](auto command) { return std::make_shared<EncoderCounterDeviceFeature>(FirmwareVersion(), command); });
    std::int32_t counter = 0;
    EXPECT_EQ(f.feature->GetEncoderCounter(&counter, 0ms), ResultCode::DataNotLoaded);

    // The data part is 6 bytes: the channel word 01 00, then the counter as a signed 32-bit
    // number, where 18 FC FF FF is -1000.
    f.bed.controller.Expect("09 04 06 00 D0 01 01 00 18 FC FF FF");
    ASSERT_EQ(f.feature->SetEncoderCounter(-1000), ResultCode::Success);
    ASSERT_EQ(f.feature->GetEncoderCounter(&counter, 0ms), ResultCode::Success);
    EXPECT_EQ(counter, -1000);
    EXPECT_EQ(f.notifications.TakeEvents(), std::vector<std::string>{"#8"});

    // The cached value again raises nothing; another channel's word is taken.
    f.bed.controller.Expect("0A 04 01 00 50 01")
        .Reply("0B 04 06 00 81 50 01 00 18 FC FF FF")
        .Reply("0B 04 06 00 81 50 04 00 05 00 00 00");
    ASSERT_EQ(f.feature->GetEncoderCounter(&counter, 1000ms), ResultCode::Success);
    // The read can end with the first reply, which repeats -1000. The new value 5 raises
    // notification 8, so waiting for it makes sure the second reply has been handled.
    EXPECT_TRUE(f.notifications.WaitFor(8, 60s));
    ASSERT_EQ(f.feature->GetEncoderCounter(&counter, 0ms), ResultCode::Success);
    EXPECT_EQ(counter, 5);
    EXPECT_EQ(f.notifications.TakeEvents(), std::vector<std::string>{"#8"});

    // A length of 4 leaves two bytes for the counter after the channel word, too few for its 32
    // bits.
    EXPECT_FALSE(f.feature->ProcessQelMessage(0x040B, Testing::Hex("0B 04 04 00 81 50 01 00 05 00")));
    EXPECT_TRUE(f.bed.log->WaitFor(
        "Received HCMSG_MOT_GET_ENCCOUNTER packet with unexpected size (10 bytes, expected 12). "
        "The packet was ignored.",
        60s));
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

// ---- Universal-controller auxiliary I/O ----

TEST(WybornAuxIoConfigurationParamsDeviceFeatureTest, TheSettingsFollowTheCounts) {
    struct Case {
        std::uint8_t channels;
        std::uint8_t outputs;
        std::vector<std::int64_t> motors;
    };
    // The value doubles with each motor: 8, 16, 32. Without channels the list is empty, yet the
    // encoder output's setting itself remains.
    for (const Case& c : std::vector<Case>{{1, 2, {8}}, {2, 4, {8, 16}}, {3, 4, {8, 16, 32}}, {0, 0, {}}}) {
        FakeDeviceCounts counts;
        counts.logicalChannels = c.channels;
        counts.auxIoUserOutputs = c.outputs;
        WybornAuxIoConfigurationParamsDeviceFeature feature(FirmwareVersion(), counts, counts,
                                                            std::make_shared<Protocol::Qel::StandardQelCommand>());
        std::vector<std::shared_ptr<ISettingStore>> stores;
        feature.GetSettingStores(stores);
        // One store is the encoder output, found at index 0, and the others are one per user
        // output.
        ASSERT_EQ(stores.size(), 1u + c.outputs);
        DiscreteValues values;
        stores[0]->GetDiscreteValues(values);
        std::vector<std::int64_t> motors;
        for (const auto& [value, text] : values) {
            motors.push_back(value);
            EXPECT_EQ(text, "Motor " + std::to_string(motors.size()));
        }
        EXPECT_EQ(motors, c.motors);
        if (c.outputs > 0) {
            EXPECT_EQ(stores.back()->GetName(), "auxIo.userOutput" + std::to_string(c.outputs));
        }
    }
}

TEST(WybornAuxIoConfigurationParamsDeviceFeatureTest, OneRecordCarriesTheEncoderOutputAndTheUserOutputBits) {
    // Declared before the bed, so that the counts outlive the feature made from them.
    FakeDeviceCounts counts;
    counts.logicalChannels = 3;
    counts.auxIoUserOutputs = 4;
    FeatureBed<WybornAuxIoConfigurationParamsDeviceFeature> f(
        [&counts](auto command) {
            return std::make_shared<WybornAuxIoConfigurationParamsDeviceFeature>(FirmwareVersion(), counts, counts,
                                                                                 command);
        },
        PanelMainUnit, std::byte{0});
    std::uint16_t states = 0;
    // The states share a record with two other words, and those are unknown until a load, so this
    // set is refused where the lock and the counter accept one with nothing cached.
    EXPECT_EQ(f.feature->SetAuxIoSoftwareStates(3), ResultCode::DataNotLoaded);
    ZORV_AuxIoPortMode mode = 9;
    EXPECT_EQ(f.feature->GetAuxIoPortMode(ZORV_AuxIoPortNumber_Port1, &mode, 1000ms),
              ResultCode::FunctionNotSupported);
    EXPECT_EQ(f.feature->SetAuxIoPortMode(ZORV_AuxIoPortNumber_Port1, mode), ResultCode::FunctionNotSupported);
    EXPECT_EQ(mode, 9);
    EXPECT_TRUE(f.bed.controller.Requests().empty());

    // The reply holds three words: the encoder output 16, a middle word 0 and the states 5. In
    // binary 5 is 101, so user outputs 1 and 3 are on.
    f.bed.controller.Expect("67 02 00 00 11 01").Reply("68 02 06 00 81 11 10 00 00 00 05 00");
    ASSERT_EQ(f.feature->LoadParams(1000ms), ResultCode::Success);
    // Nothing was cached before this load, so each setting is announced, outputs that are off
    // included, and the notifications 2 and 76 follow.
    EXPECT_EQ(f.notifications.TakeEvents(),
              (std::vector<std::string>{"auxIo.encoderOutput", "auxIo.userOutput1", "auxIo.userOutput2",
                                        "auxIo.userOutput3", "auxIo.userOutput4", "#2", "#76"}));
    EXPECT_EQ(+f.Setting("auxIo.encoderOutput").value.integerValue, 16);
    std::vector<int> outputs;
    for (const char* name : {"auxIo.userOutput1", "auxIo.userOutput2", "auxIo.userOutput3", "auxIo.userOutput4"}) {
        outputs.push_back(f.Setting(name).value.booleanValue);
    }
    EXPECT_EQ(outputs, (std::vector<int>{1, 0, 1, 0}));
    ASSERT_EQ(f.feature->GetAuxIoSoftwareStates(&states, 0ms), ResultCode::Success);
    EXPECT_EQ(states, 5);

    // A user output is one bit of the states word; the other words stay.
    ASSERT_EQ(f.feature->StoreParams(AuxIoConfigurationParamsPacket{8, 1, 1}), ResultCode::Success);
    // Output 2 is bit 1, so the stored states 1 become 1 | 2 = 3, while 8 and 1 go out as stored.
    f.bed.controller.Expect("66 02 06 00 91 01 08 00 01 00 03 00");
    EXPECT_EQ(f.feature->SetSetting("auxIo.userOutput2", Boolean(true), std::nullopt), ResultCode::Success);
    // This set replaces the whole states word: bits 0 and 1 are cleared, and bit 6, beyond the
    // four user outputs, is sent as given.
    f.bed.controller.Expect("66 02 06 00 91 01 08 00 01 00 40 00");
    EXPECT_EQ(f.feature->SetAuxIoSoftwareStates(0x40), ResultCode::Success);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
