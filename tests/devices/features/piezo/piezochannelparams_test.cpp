// The rest of a piezo channel's configuration: output voltage source (with
// the knob's wire bits), position loop, slew rates, the waveform sender and
// reader, and the compact strain-gauge controller's I/O settings (which keep
// the voltage conversion in step), panel and trigger records.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/converters/unitprovider.h"
#include "devices/features/drive/piezounitconverterdevicefeature.h"
#include "devices/features/piezo/outputvoltagecontrolsourceparamsdevicefeature.h"
#include "devices/features/piezo/outputwaveformparamsgetterdevicefeature.h"
#include "devices/features/piezo/outputwaveformsetterdevicefeature.h"
#include "devices/features/piezo/piezopositionloopparamsdevicefeature.h"
#include "devices/features/piezo/preweniosettingsparamsdevicefeature.h"
#include "devices/features/piezo/preweniotriggerparamsdevicefeature.h"
#include "devices/features/piezo/prewenmmiparamsdevicefeature.h"
#include "devices/features/piezo/slewrateparamsdevicefeature.h"
#include "support/hexbytes.h"
#include "support/parameterfeaturebed.h"
#include "support/parameterfeaturesuite.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {
namespace {

using namespace std::chrono_literals;
using namespace Testing::ParameterSuite;
using Converters::ConversionMeasure;
using Converters::ConverterUnit;
using Testing::Integer;
using Testing::ParameterFeatureBed;
using Testing::ToHex;

// Upper limit for a log line to appear after a pushed packet. No get is waiting there whose return
// would show that the packet has been handled.
constexpr auto PzChanPatience = 60s;

// Accepts whatever voltage it is given and keeps nothing, for suite cases that look at the I/O
// record and not at the conversion.
class PzChanAcceptingConverter : public IUpdatePiezoUnitConverterMaxVoltage {
public:
    ResultCode UpdateMaxVoltage(std::uint16_t) override { return ResultCode::Success; }
};

// The I/O settings feature takes its converter by reference, and the suite's maker passes in no
// more than a command. A static instance outlives the features made there, and having no state it
// carries nothing from one case to the next.
PzChanAcceptingConverter& PzChanSuiteConverter() {
    static PzChanAcceptingConverter converter;
    return converter;
}

// Describes a writable, unsigned 16-bit setting. The offset counts bytes within the record, so the
// channel word in front of it on the wire is not included: offset 2 is byte 10 of the packet.
// Leaving out the limits means that the row states no range, as for settings with a list of
// discrete values.
SettingRow PzChanWord(std::string name, std::uint16_t offset, std::string display,
                      std::optional<std::int64_t> minimum = {}, std::optional<std::int64_t> maximum = {},
                      ZORV_ScaleType scale = 0, ZORV_Unit unit = 0, DiscreteValues values = {}) {
    return SettingRow{.name = std::move(name),
                      .offset = offset,
                      .width = 2,
                      .isSigned = false,
                      .minimum = minimum,
                      .maximum = maximum,
                      .readOnly = false,
                      .displayName = std::move(display),
                      .scaleType = scale,
                      .unit = unit,
                      .discreteValues = std::move(values)};
}

// A flag is one bit of the word at offset 0, picked by the mask, so several flags can share that
// word.
SettingRow PzChanFlag(std::string name, std::string display, std::uint32_t bit) {
    SettingRow row = PzChanWord(std::move(name), 0, std::move(display));
    row.valueType = ZORV_ValueType_Boolean;
    row.mask = bit;
    return row;
}

// Takes the row by value and returns the changed copy, so it can be wrapped around another row
// builder inside a table.
SettingRow PzChanReadOnly(SettingRow row) {
    row.readOnly = true;
    return row;
}

// The width replaces the two bytes set by PzChanWord: the strain gauge limits pass 4, the
// monitor's software value passes 2.
SettingRow PzChanSigned(SettingRow row, std::uint8_t width) {
    row.isSigned = true;
    row.width = width;
    return row;
}

// Values 4 to 9 are not in the list. The record setter still sends them, as the trigger test near
// the end shows.
const DiscreteValues PzChanIoModes{{0, "Disabled"},
                                   {1, "General Purpose Input"},
                                   {2, "Input Triggers Voltage/Position Step Up"},
                                   {3, "Input Triggers Voltage/Position Step Down"},
                                   {10, "General Purpose Output"},
                                   {11, "Output Active when Strain Gauge Below Lower Limit"},
                                   {12, "Output Active when Strain Gauge Above Lower Limit"},
                                   {13, "Output Active when Strain Gauge Below Upper Limit"},
                                   {14, "Output Active when Strain Gauge Above Upper Limit"},
                                   {15, "Output Active when Strain Gauge Within Limits"}};
const DiscreteValues PzChanPolarities{{1, "Active is Logic High"}, {2, "Active is Logic Low"}};

// Builds the table that drives the shared parameter suite. An entry ties a feature to its three
// message ids, record length and notification number, and lists where its settings lie in the
// record and in which order they are announced. A change to a record layout has to be repeated
// here, and in the literal packets of the tests below.
std::vector<FeatureCase> PiezoChannelParamsCases() {
    std::vector<SettingRow> panel{
        PzChanWord("joystick.mode", 0, "Joystick|Mode", {}, {}, 0, 0,
                   {{1, "Controls Voltage/Position"}, {2, "Jogs"}, {3, "Goes to Voltage/Position"}}),
        PzChanWord("joystick.gear", 2, "Joystick|Gear", {}, {}, 0, 0, {{1, "High"}, {2, "Medium"}, {3, "Low"}}),
        PzChanWord("joystick.voltageStepSize", 4, "Joystick|Voltage Step Size", 0, 32767, 4, 6),
        PzChanWord("joystick.positionStepSize", 6, "Joystick|Position Step Size", 0, 32767, 1, 7),
        PzChanWord("joystick.directionSense", 8, "Joystick|Direction Sense", {}, {}, 0, 0,
                   {{0, "Disabled"}, {1, "Normal"}, {2, "Invert"}}),
        PzChanWord("joystick.presetVoltage1", 10, "Joystick|Preset Voltage 1", 0, 32767, 4, 6),
        PzChanWord("joystick.presetVoltage2", 12, "Joystick|Preset Voltage 2", 0, 32767, 4, 6),
        PzChanWord("joystick.presetPosition1", 14, "Joystick|Preset Position 1", 0, 32767, 1, 7),
        PzChanWord("joystick.presetPosition2", 16, "Joystick|Preset Position 2", 0, 32767, 1, 7),
        PzChanWord("display.brightness", 18, "Display|Brightness", 0, 100, 5, 0),
        PzChanWord("display.timeout", 20, "Display|Timeout", 0, 480, 6, 10),
        PzChanWord("display.dimLevel", 22, "Display|Dim Level", 0, 100, 5, 0),
    };
    std::vector<std::string> panelOrder;
    // These are indexes into the panel rows above, in the order of announcement: brightness, dim
    // level and timeout come first, then direction sense, gear and mode. That differs from the
    // order in the record, so the rows must not be rearranged without adapting the indexes.
    for (const std::size_t key : {9U, 11U, 10U, 4U, 1U, 0U, 3U, 2U, 5U, 6U, 7U, 8U}) {
        panelOrder.push_back(panel[key].name);
    }
    // The rows leave gaps in the 30-byte record: bytes 16 and 17 and the six from 24 on belong to
    // no setting. A change there raises the record's notification without naming a setting.
    std::vector<SettingRow> triggers{
        PzChanWord("io1.mode", 0, "I/O 1|Mode", {}, {}, 0, 0, PzChanIoModes),
        PzChanWord("io1.polarity", 2, "I/O 1|Polarity", {}, {}, 0, 0, PzChanPolarities),
        PzChanWord("io2.mode", 4, "I/O 2|Mode", {}, {}, 0, 0, PzChanIoModes),
        PzChanWord("io2.polarity", 6, "I/O 2|Polarity", {}, {}, 0, 0, PzChanPolarities),
        PzChanSigned(PzChanWord("strainGauge.lowerLimit", 8, "Strain Gauge|Lower Limit", 0, 32767, 12, 0), 4),
        PzChanSigned(PzChanWord("strainGauge.upperLimit", 12, "Strain Gauge|Upper Limit", 0, 32767, 12, 0), 4),
        PzChanWord("monitor.outputMode", 18, "Monitor|Output Mode", {}, {}, 0, 0,
                   {{0, "Software"}, {1, "High Voltage"}, {2, "Position"}}),
        PzChanWord("monitor.filterCutOffFrequency", 20, "Monitor|Filter Cut-Off Frequency", 0, 9000, 0, 16),
        PzChanSigned(
            PzChanWord("monitor.outputSoftwareValue", 22, "Monitor|Output Software Value", -3276, 32767, 13, 6), 2),
    };
    std::vector<std::string> triggerOrder;
    // Trigger settings are announced in record order, so the names can be taken straight from the
    // rows.
    for (const SettingRow& row : triggers) {
        triggerOrder.push_back(row.name);
    }
    // Two entries depart from the common pattern. The control source announces both of its
    // settings on a change, even one in a bit that neither holds, and the slew rates answer a
    // direct parameter update with InternalError. The empty setting list of the waveform
    // parameters means that they can be read as a record only.
    return {
        // Without a knob bit mask the wire word is the record.
        {.feature = "PiezoControlSource",
         .make = MakerFrom<OutputVoltageControlSourceParamsDeviceFeature>([](auto command) {
             // Needs its own maker because the constructor takes the knob mask between the
             // firmware version and the command.
             return std::make_shared<OutputVoltageControlSourceParamsDeviceFeature>(FirmwareVersion(), std::nullopt,
                                                                                    std::move(command));
         }),
         .setId = 0x0652,
         .requestId = 0x0653,
         .getId = 0x0654,
         .recordLength = 2,
         .notification = 30,
         .getName = "HCMSG_PZ_GET_INPUTVOLTSSRC",
         .settings = {PzChanFlag("outputVoltage.controlSource.externalSignal",
                                 "Output Voltage|Control Source|External Signal", 0x0001),
                      PzChanFlag("outputVoltage.controlSource.knob", "Output Voltage|Control Source|Knob", 0x0002)},
         .updateOrder = {"outputVoltage.controlSource.externalSignal", "outputVoltage.controlSource.knob"},
         .announcesAllSettings = true},
        {.feature = "PiezoPositionLoop",
         .make = Maker<PiezoPositionLoopParamsDeviceFeature>(),
         .setId = 0x0655,
         .requestId = 0x0656,
         .getId = 0x0657,
         .recordLength = 4,
         .notification = 34,
         .getName = "Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_PICONSTS",
         .settings = {PzChanWord("controlLoops.position.proportional", 0, "Control Loops|Position|Proportional", 0,
                                 255, 9, 0),
                      PzChanWord("controlLoops.position.integral", 2, "Control Loops|Position|Integral", 0, 255, 9,
                                 0)},
         .updateOrder = {"controlLoops.position.integral", "controlLoops.position.proportional"}},
        {.feature = "PiezoSlewRates",
         .make = Maker<SlewRateParamsDeviceFeature>(),
         .setId = 0x0683,
         .requestId = 0x0684,
         .getId = 0x0685,
         .recordLength = 4,
         .notification = 35,
         .getName = "Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_SLEWRATES",
         .settings = {PzChanReadOnly(PzChanWord("outputVoltage.openLoopSlewRate", 0,
                                                "Output Voltage|Open Loop Slew Rate", 0, 32767, 10, 14)),
                      PzChanReadOnly(PzChanWord("outputVoltage.closedLoopSlewRate", 2,
                                                "Output Voltage|Closed Loop Slew Rate", 0, 32767, 10, 14))},
         .updateOrder = {"outputVoltage.closedLoopSlewRate", "outputVoltage.openLoopSlewRate"},
         .unknownKey = ResultCode::InternalError},
        {.feature = "PiezoOutputWaveformParams",
         .make = Maker<OutputWaveformParamsGetterDeviceFeature>(),
         .setId = 0x0703,
         .requestId = 0x0704,
         .getId = 0x0705,
         .recordLength = 28,
         .notification = 31,
         .getName = "Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_OUTPUTLUTPARAMS",
         .settings = {},
         .updateOrder = {}},
        {.feature = "PrewenIoSettings",
         .make = MakerFrom<PrewenIoSettingsParamsDeviceFeature>([](auto command) {
             // Here the converter is the extra constructor argument, passed by reference and
             // shared by the features the suite makes.
             return std::make_shared<PrewenIoSettingsParamsDeviceFeature>(FirmwareVersion(), PzChanSuiteConverter(),
                                                                          std::move(command));
         }),
         .setId = 0x08F3,
         .requestId = 0x08F4,
         .getId = 0x08F5,
         .recordLength = 12,
         .notification = 60,
         .getName = "Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PREWEN_GET_IOSETTINGS",
         .settings = {PzChanWord("outputVoltage.maximumVoltage", 0, "Output Voltage|Maximum Voltage", 0, 150, 0, 6),
                      PzChanWord("inputPort.analogInputSource", 2, "Input Port|Analog Input Source", {}, {}, 0, 0,
                                 {{0, "Disabled"}, {1, "Hub Input A"}, {2, "Hub Input B"}, {3, "External"}}),
                      PzChanWord("inputPort.filterCutOffFrequency", 4, "Input Port|Filter Cut-Off Frequency", 0, 10000,
                                 0, 16),
                      PzChanWord("outputVoltage.hardwareVoltageMode", 6, "Output Voltage|Hardware Voltage Mode", {},
                                 {}, 0, 6, {{75, "75 V"}, {150, "150 V"}}),
                      PzChanWord("strainGauge.forceCalibration", 8, "Strain Gauge|Force Calibration", 0, 6550, 11,
                                 17),
                      PzChanWord("strainGauge.displayMode", 10, "Strain Gauge|Display Mode", {}, {}, 0, 0,
                                 {{0, "Reads Position"}, {1, "Reads Force"}})},
         .updateOrder = {"outputVoltage.maximumVoltage", "inputPort.analogInputSource",
                         "inputPort.filterCutOffFrequency", "outputVoltage.hardwareVoltageMode",
                         "strainGauge.forceCalibration", "strainGauge.displayMode"}},
        {.feature = "PrewenMmi",
         .make = Maker<PrewenMmiParamsDeviceFeature>(),
         .setId = 0x08F0,
         .requestId = 0x08F1,
         .getId = 0x08F2,
         .recordLength = 32,
         .notification = 62,
         .getName = "Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PREWEN_GET_TESSELMMIPARAMS",
         .settings = panel,
         .updateOrder = panelOrder},
        {.feature = "PrewenIoTriggers",
         .make = Maker<PrewenIoTriggerParamsDeviceFeature>(),
         .setId = 0x07FC,
         .requestId = 0x07FD,
         .getId = 0x07FE,
         .recordLength = 30,
         .notification = 61,
         .getName = "HCMSG_PREWEN_GET_TESSELTRIGIOCONFIG",
         .settings = triggers,
         .updateOrder = triggerOrder},
    };
}

INSTANTIATE_TEST_SUITE_P(PiezoChannelParams, ParameterFeaturesTest, ::testing::ValuesIn(PiezoChannelParamsCases()),
                         CaseName);

// ---- The knob's wire bits ----

struct PzChanKnobCase {
    // Bits that stand for the knob on the wire; without a value the word travels as it is.
    std::optional<std::uint16_t> mask;
    // A set of `record` sends `wire` and caches `record`; otherwise a reply
    // of `wire` caches `cached`.
    bool set;
    // Used when `set` is true; the reply cases leave it at 0.
    std::uint16_t record;
    std::string wire;
    // In the set cases it equals `record`: the cache holds what the caller passed, not what went
    // over the wire.
    std::uint16_t cached;
};

TEST(PiezoControlSourceTest, TheKnobTravelsInTheMaskBitsBothWays) {
    const std::optional<std::uint16_t> none;
    const std::optional<std::uint16_t> four = 4;
    // With mask 4, record 3 is external signal plus knob: bit 0 stays and the knob moves from bit
    // 1 to bit 2, giving 05. Record 6 also gives 04 but is cached as 6. In the other direction, 07
    // becomes 3, since the mask bit turns into knob bit 2 and is not kept itself. A reply of 02
    // becomes 0, because bit 1 means nothing on the wire when there is a mask.
    const PzChanKnobCase cases[] = {
        {none, true, 0x0003, "03 00", 0x0003},  {four, true, 0x0003, "05 00", 0x0003},
        {four, true, 0x0006, "04 00", 0x0006},  {four, true, 0x0002, "04 00", 0x0002},
        {four, true, 0x0001, "01 00", 0x0001},  {four, false, 0, "04 00", 0x0002},
        {four, false, 0, "02 00", 0x0000},      {four, false, 0, "07 00", 0x0003},
        {none, false, 0, "02 00", 0x0002},
    };
    for (const PzChanKnobCase& c : cases) {
        const std::string label = (c.mask ? "mask " : "no mask ") + std::string(c.set ? "set " : "reply ") + c.wire;
        // A fresh bed for each case, so no cached word from the case before can answer the get.
        ParameterFeatureBed<OutputVoltageControlSourceParamsDeviceFeature> f(FirmwareVersion(), c.mask);
        ZORV_PZ_OutputVoltageControlSourceParams params{};
        if (c.set) {
            f.bed.controller.Expect("52 06 04 00 D0 01 01 00 " + c.wire);
            EXPECT_EQ(f.feature->SetOutputVoltageControlSourceParams({c.record}), ResultCode::Success) << label;
            // The zero wait reads the cache, so this sees what the set stored and causes no
            // request.
            EXPECT_EQ(f.feature->GetOutputVoltageControlSourceParams(&params, 0ms), ResultCode::Success) << label;
        } else {
            f.bed.controller.Expect("53 06 01 00 50 01").Reply("54 06 04 00 81 50 01 00 " + c.wire);
            EXPECT_EQ(f.feature->GetOutputVoltageControlSourceParams(&params, 1000ms), ResultCode::Success) << label;
        }
        EXPECT_EQ(params.controlSource, c.cached) << label;
        // The setting looks at bit 1 of the cached record whatever the mask is, since the
        // translation is already done when the word is stored.
        EXPECT_EQ(+f.Setting("outputVoltage.controlSource.knob").value.booleanValue, (c.cached & 2) != 0 ? 1 : 0)
            << label;
        EXPECT_TRUE(f.Met()) << label << f.bed.controller.Describe();
    }
}

TEST(PiezoControlSourceTest, TheKnobSettingIsSentInTheMaskBitOnTopOfTheCachedWord) {
    ParameterFeatureBed<OutputVoltageControlSourceParamsDeviceFeature> f(FirmwareVersion(),
                                                                          std::optional<std::uint16_t>{4});
    // Nothing is cached yet, so setting one flag first has to fetch the word: the reply gives 1,
    // the knob makes it 3, and mask 4 turns that into 05. Sending without the fetch would switch
    // the external signal off.
    f.bed.controller.Expect("53 06 01 00 50 01").Reply("54 06 04 00 81 50 01 00 01 00");
    f.bed.controller.Expect("52 06 04 00 D0 01 01 00 05 00");
    EXPECT_EQ(f.feature->SetSetting("outputVoltage.controlSource.knob", Testing::Boolean(true), std::nullopt),
              ResultCode::Success);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

// ---- One channel with every feature of this file ----

// Forwards to the real converter and notes, per call, how many
// notifications 60 had been raised before it.
class PzChanConverterJournal : public IUpdatePiezoUnitConverterMaxVoltage {
public:
    PzChanConverterJournal(IUpdatePiezoUnitConverterMaxVoltage& real, const Testing::NotificationRecorder& seen)
        : real_(real), seen_(seen) {}

    // Notes the call before forwarding it, so the journal also has calls that the real converter
    // refuses.
    ResultCode UpdateMaxVoltage(std::uint16_t tenths) override {
        {
            // The inner scope releases the lock before the real converter runs, which is therefore
            // never called with the mutex held.
            const std::lock_guard lock(mutex_);
            calls_.emplace_back(tenths, seen_.Count(ZORV_NotificationId_PrewenIoSettingsParamsChanged));
        }
        return real_.UpdateMaxVoltage(tenths);
    }
    // Returns a copy made under the lock, so the caller can compare it while further calls are
    // being noted.
    std::vector<std::pair<std::uint16_t, std::size_t>> Calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    // Both are plain references, so the fixture has to declare the converter and the recorder
    // ahead of the journal.
    IUpdatePiezoUnitConverterMaxVoltage& real_;
    const Testing::NotificationRecorder& seen_;
    mutable std::mutex mutex_;
    std::vector<std::pair<std::uint16_t, std::size_t>> calls_;
};

class PiezoChannelParamsTest : public ::testing::Test {
protected:
    PiezoChannelParamsTest() {
        // Registration comes before Initialize, and the feature pointers are already valid because
        // the member initializers have run by now.
        for (DeviceFeature* feature : Features()) {
            feature->RegisterNotificationConsumer(&notifications_);
        }
        bed_.Initialize();
    }
    // Members are destroyed in reverse order, so the recorder goes before the bed whose module the
    // features were added to. Without this loop they would be left with a pointer to a destroyed
    // consumer.
    ~PiezoChannelParamsTest() override {
        for (DeviceFeature* feature : Features()) {
            feature->UnregisterNotificationConsumer(&notifications_);
        }
    }

    // One list serves both registering and unregistering, so the two cannot drift apart; a feature
    // added to the fixture belongs here as well. The pointers do not own anything.
    std::vector<DeviceFeature*> Features() const {
        return {source_.get(), loop_.get(), slew_.get(), waveformParams_.get(), waveform_.get(),
                io_.get(),     panel_.get(), triggers_.get()};
    }
    // Relies on the common constructor shape: firmware version first, a command of its own last,
    // and the feature's special arguments in between. The result stays typed, so tests can call
    // the feature's own methods.
    template <typename F, typename... Args>
    std::shared_ptr<F> Add(Args&&... args) {
        return bed_.module.Add(std::make_shared<F>(FirmwareVersion(), std::forward<Args>(args)...,
                                                   std::make_shared<Protocol::Qel::StandardQelCommand>()));
    }
    // Joins the requests in the order sent, including those made by loads, so one comparison
    // checks bytes, order and number together.
    std::string Written() {
        std::string written;
        for (const Testing::Bytes& request : bed_.controller.Requests()) {
            written += (written.empty() ? "" : " | ") + ToHex(request);
        }
        return written;
    }
    // Empty when the converter refuses. A count of 32767 is full scale, so Volts(32767) returns
    // the maximum voltage currently in force.
    std::optional<double> Volts(std::int64_t counts) {
        double volts = 0;
        ConverterUnit unit{};
        if (converter_.ConvertToPhysicalUnits(ConversionMeasure::Voltage, counts, volts, unit) != ResultCode::Success) {
            return std::nullopt;
        }
        return volts;
    }
    // Answers the I/O settings request with `record` (12 bytes as hex).
    void LoadIo(const std::string& record) {
        // The length 0E is 14: two bytes of channel and the 12 of the record.
        bed_.controller.Expect("F4 08 01 00 50 01").Reply("F5 08 0E 00 81 50 01 00 " + record);
        // A failed ASSERT leaves this helper, not the test that called it, so the checks after it
        // still run.
        ASSERT_EQ(io_->LoadParams(1000ms), ResultCode::Success);
    }

    // The order of the members from here on matters, because their initializers run from top to
    // bottom: the converter needs the units, the journal needs the converter and the recorder, and
    // the features need the bed, the I/O settings also the journal.
    std::shared_ptr<Converters::UnitProvider> units_ = std::make_shared<Converters::UnitProvider>();
    PiezoUnitConverterDeviceFeature converter_{units_};
    Testing::ScriptedModuleBed bed_;
    Testing::NamedNotificationRecorder notifications_;
    PzChanConverterJournal journal_{converter_, notifications_};
    // The fixture's control source uses knob mask 4, so its wire word differs from the cached one
    // whenever the knob is selected.
    std::shared_ptr<OutputVoltageControlSourceParamsDeviceFeature> source_ =
        Add<OutputVoltageControlSourceParamsDeviceFeature>(std::optional<std::uint16_t>{4});
    std::shared_ptr<PiezoPositionLoopParamsDeviceFeature> loop_ = Add<PiezoPositionLoopParamsDeviceFeature>();
    std::shared_ptr<SlewRateParamsDeviceFeature> slew_ = Add<SlewRateParamsDeviceFeature>();
    std::shared_ptr<OutputWaveformParamsGetterDeviceFeature> waveformParams_ =
        Add<OutputWaveformParamsGetterDeviceFeature>();
    std::shared_ptr<OutputWaveformSetterDeviceFeature> waveform_ = Add<OutputWaveformSetterDeviceFeature>();
    std::shared_ptr<PrewenIoSettingsParamsDeviceFeature> io_ =
        Add<PrewenIoSettingsParamsDeviceFeature>(static_cast<IUpdatePiezoUnitConverterMaxVoltage&>(journal_));
    std::shared_ptr<PrewenMmiParamsDeviceFeature> panel_ = Add<PrewenMmiParamsDeviceFeature>();
    std::shared_ptr<PrewenIoTriggerParamsDeviceFeature> triggers_ = Add<PrewenIoTriggerParamsDeviceFeature>();
};

// Carries no leading or trailing blank, so whoever joins it to other bytes has to add the
// separator.
constexpr char PzChanZeros24[] = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

TEST_F(PiezoChannelParamsTest, RepliesOfTheWrongSizeAreLoggedWithTheirOwnNames) {
    // The text is the middle part of the log entry; the test adds the common beginning and end.
    struct SizeComplaint {
        std::string packet;
        std::string text;
    };
    // Sizes count the whole packet, so a length of 1C gives 6 + 28 = 34. The first packet has a
    // channel word and no record at all, and others are too long: a longer packet is not cut to
    // the part that would fit. The names must match the log letter by letter, including the long
    // prefix that some features write and others do not.
    const SizeComplaint complaints[] = {
        {"54 06 02 00 81 50 01 00", "HCMSG_PZ_GET_INPUTVOLTSSRC packet with unexpected size (8 bytes, expected 10)"},
        {"54 06 06 00 81 50 01 00 01 00 00 00",
         "HCMSG_PZ_GET_INPUTVOLTSSRC packet with unexpected size (12 bytes, expected 10)"},
        {"57 06 04 00 81 50 01 00 64 00",
         "Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_PICONSTS packet with unexpected size (10 "
         "bytes, expected 12)"},
        {"85 06 08 00 81 50 01 00 C8 00 C8 00 00 00",
         "Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_SLEWRATES packet with unexpected size (14 "
         "bytes, expected 12)"},
        {"05 07 1C 00 81 50 01 00 00 00 " + std::string(PzChanZeros24),
         "Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_OUTPUTLUTPARAMS packet with unexpected "
         "size (34 bytes, expected 36)"},
    };
    for (const SizeComplaint& complaint : complaints) {
        // Pushed without a request, so these packets are judged by the general message handling
        // and not as the answer to a get.
        bed_.controller.Push(complaint.packet);
        EXPECT_TRUE(bed_.log->WaitFor("Received " + complaint.text + ". The packet was ignored.", PzChanPatience))
            << complaint.text;
    }
    ZORV_PZ_OutputVoltageControlSourceParams source{};
    // With zero wait the get looks at the cache alone; DataNotLoaded shows that no part of a
    // rejected packet was stored.
    EXPECT_EQ(source_->GetOutputVoltageControlSourceParams(&source, 0ms), ResultCode::DataNotLoaded);
    ZORV_PZ_OutputWaveformParams params{};
    EXPECT_EQ(waveformParams_->GetOutputWaveformParams(&params, 0ms), ResultCode::DataNotLoaded);
    EXPECT_TRUE(notifications_.Events().empty());
}

// A second record that differs from the first in the named bytes updates
// only the settings those bytes hold, in the feature's order.
TEST_F(PiezoChannelParamsTest, AChangedRecordUpdatesItsChangedSettingsInTheFeaturesOrder) {
    struct UpdateOrder {
        std::string label;
        // The interface is enough for the loop, so features of different types can stand in one
        // table.
        ILoadParams* feature;
        std::string request;
        std::string first;
        std::string second;
        std::vector<std::string> events;
    };
    // The length 22 is 34: the channel word and a record of 32 bytes, put together from the 24
    // zeros and the 8 bytes of the tail.
    const std::string panelHead = "F2 08 22 00 81 50 01 00 ";
    const std::string panelTail = " 00 00 00 00 00 00 00 00";
    // The length 20 is 32, two bytes of channel and 30 of record.
    const std::string triggerHead = "FE 07 20 00 81 50 01 00 ";
    // In the panel row the mode changes in byte 0 and the brightness in byte 18, yet brightness is
    // announced first: the feature's order counts, not the position. Changed bytes without a
    // setting, such as the panel's tail or trigger byte 16, give the record's notification alone.
    // The control source is the exception: 01 to 09 alters neither flag, and both are announced.
    const UpdateOrder orders[] = {
        {"control source bit 3", source_.get(), "53 06 01 00 50 01",
         "54 06 04 00 81 50 01 00 01 00", "54 06 04 00 81 50 01 00 09 00",
         {"#30", "outputVoltage.controlSource.externalSignal", "outputVoltage.controlSource.knob"}},
        {"position loop integral", loop_.get(), "56 06 01 00 50 01",
         "57 06 06 00 81 50 01 00 64 00 00 00", "57 06 06 00 81 50 01 00 64 00 05 00",
         {"#34", "controlLoops.position.integral"}},
        {"open-loop slew rate", slew_.get(), "84 06 01 00 50 01",
         "85 06 06 00 81 50 01 00 C8 00 C8 00", "85 06 06 00 81 50 01 00 64 00 C8 00",
         {"#35", "outputVoltage.openLoopSlewRate"}},
        {"panel brightness and mode", panel_.get(), "F1 08 01 00 50 01", panelHead + PzChanZeros24 + panelTail,
         panelHead + "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 32 00 00 00 00 00" + panelTail,
         {"#62", "display.brightness", "joystick.mode"}},
        {"panel reserved bytes", panel_.get(), "F1 08 01 00 50 01", panelHead + PzChanZeros24 + panelTail,
         panelHead + PzChanZeros24 + " 00 00 00 00 07 00 00 00", {"#62"}},
        {"I/O display mode", io_.get(), "F4 08 01 00 50 01",
         "F5 08 0E 00 81 50 01 00 96 00 01 00 64 00 96 00 00 00 00 00",
         "F5 08 0E 00 81 50 01 00 96 00 01 00 64 00 96 00 00 00 01 00", {"#60", "strainGauge.displayMode"}},
        {"trigger smoothing samples", triggers_.get(), "FD 07 01 00 50 01",
         triggerHead + PzChanZeros24 + " 00 00 00 00 00 00",
         triggerHead + "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 05 00 00 00 00 00 00 00 00 00 00 00 00 00",
         {"#61"}},
    };
    // Each record comes as the answer to a load, so the load returns once it
    // is announced.
    for (const UpdateOrder& order : orders) {
        // Sets the starting point. The panel appears in two rows, so this load also takes back
        // what the earlier row left in its cache.
        bed_.controller.Expect(order.request).Reply(order.first);
        ASSERT_EQ(order.feature->LoadParams(1000ms), ResultCode::Success) << order.label;
        // Discards the events of the first record, so that the comparison below sees those of the
        // change alone.
        notifications_.TakeEvents();
        bed_.controller.Expect(order.request).Reply(order.second);
        ASSERT_EQ(order.feature->LoadParams(1000ms), ResultCode::Success) << order.label;
        EXPECT_EQ(notifications_.TakeEvents(), order.events) << order.label;
    }
}

TEST_F(PiezoChannelParamsTest, PositionLoopConstantsAreLimitedOnlyOnTheSettingsPath) {
    // The first record cached counts as a change of both settings, even though the integral is 0.
    EXPECT_EQ(loop_->SetPiezoPositionLoopParams({100, 0}), ResultCode::Success);
    EXPECT_EQ(notifications_.TakeEvents(), (std::vector<std::string>{"#34", "controlLoops.position.integral",
                                                                     "controlLoops.position.proportional"}));
    // One above the setting's maximum of 255. It is refused before anything is sent, which is why
    // the list of messages below has no trace of it.
    EXPECT_EQ(loop_->SetSetting("controlLoops.position.proportional", Integer(256), std::nullopt),
              ResultCode::InvalidArgument);
    EXPECT_EQ(loop_->SetSetting("controlLoops.position.proportional", Integer(255), std::nullopt),
              ResultCode::Success);
    // Truncated to the field's 16 bits.
    EXPECT_EQ(loop_->UpdateParams(0, Integer(0x10005), std::nullopt), ResultCode::Success);
    // The record setter sends constants above 255 as given.
    EXPECT_EQ(loop_->SetPiezoPositionLoopParams({1000, 0}), ResultCode::Success);
    // The integral is over the limit this time: 256 goes out as 00 01 and is cached unchanged.
    EXPECT_EQ(loop_->SetPiezoPositionLoopParams({5, 256}), ResultCode::Success);
    ZORV_PZ_PositionLoopParams cached{};
    ASSERT_EQ(loop_->GetPiezoPositionLoopParams(&cached, 0ms), ResultCode::Success);
    EXPECT_EQ(+cached.integral, 256);
    // Five messages for six calls. The second word stays 00 00 through the settings path, since
    // changing the proportional constant sends the whole cached record. 1000 appears as E8 03, and
    // 0x10005 was cut to 05 00.
    EXPECT_EQ(Written(),
              "55 06 06 00 D0 01 01 00 64 00 00 00 | 55 06 06 00 D0 01 01 00 FF 00 00 00 | "
              "55 06 06 00 D0 01 01 00 05 00 00 00 | 55 06 06 00 D0 01 01 00 E8 03 00 00 | "
              "55 06 06 00 D0 01 01 00 05 00 00 01");
}

TEST_F(PiezoChannelParamsTest, SlewRatesAreWrittenOnlyAsARecord) {
    EXPECT_EQ(slew_->SetSlewRateParams({200, 200}), ResultCode::Success);
    EXPECT_EQ(notifications_.TakeEvents(), (std::vector<std::string>{"#35", "outputVoltage.closedLoopSlewRate",
                                                                     "outputVoltage.openLoopSlewRate"}));
    // The value is within range, so the refusal comes from the read-only flag.
    EXPECT_EQ(slew_->SetSetting("outputVoltage.openLoopSlewRate", Integer(100), std::nullopt),
              ResultCode::ItemIsReadOnly);
    // 40000 is above the maximum of 32767 and gives InvalidArgument although the setting is
    // read-only: the range is checked first.
    EXPECT_EQ(slew_->SetSetting("outputVoltage.openLoopSlewRate", Integer(40000), std::nullopt),
              ResultCode::InvalidArgument);
    // Goes past the settings layer and its read-only check, and the feature itself refuses.
    // Nothing is collected under batch 3, so completing it sends no message.
    EXPECT_EQ(slew_->UpdateParams(0, Integer(5), 3), ResultCode::InternalError);
    EXPECT_EQ(slew_->CompleteBatchUpdate(3), ResultCode::Success);
    EXPECT_EQ(Written(), "83 06 06 00 D0 01 01 00 C8 00 C8 00");

    // Above the settings' own maximum, still shown as it is.
    EXPECT_EQ(slew_->SetSlewRateParams({0xFFFF, 0}), ResultCode::Success);
    ZORV_Setting setting{};
    ASSERT_EQ(slew_->GetSetting("outputVoltage.openLoopSlewRate", setting, 0ms), ResultCode::Success);
    // The word is read as unsigned; taken as signed it would be -1.
    EXPECT_EQ(+setting.value.integerValue, 65535);
    EXPECT_EQ(bed_.controller.Requests().size(), 2u);
    EXPECT_EQ(ToHex(bed_.controller.Requests().back()), "83 06 06 00 D0 01 01 00 FF FF 00 00");
}

TEST_F(PiezoChannelParamsTest, TheWaveformSetterSendsEachMessageAloneAndLeavesTheReadBackAsItWas) {
    struct WaveformSend {
        std::string label;
        // Wrapping the calls lets one loop check four operations with different arguments. The
        // lambdas refer to the locals above, which live as long as the table.
        std::function<ResultCode()> send;
        std::string bytes;
    };
    // The read-back holds what the controller reported: 0x11 in the first
    // byte.
    bed_.controller.Expect("04 07 01 00 50 01")
        .Reply("05 07 1E 00 81 50 01 00 11 00 00 00 " + std::string(PzChanZeros24));
    ASSERT_EQ(waveformParams_->LoadParams(1000ms), ResultCode::Success);
    // Drops the notification of this load, so the final check can demand that sending raised none.
    notifications_.TakeEvents();

    ZORV_PZ_OutputWaveformLookupTableSample sample{{0x01, 0x02, 0x03, 0x04}};
    ZORV_PZ_OutputWaveformParams params{};
    for (std::size_t i = 0; i < sizeof(params.bytes); ++i) {
        // Gives the 28 bytes distinct values from A0 to BB, so a shifted, swapped or dropped byte
        // shows in the message.
        params.bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    // The sample and the parameters carry data behind a channel word, hence lengths 06 = 2 + 4 and
    // 1E = 2 + 28. Start and stop are bare six-byte messages with the channel inside the header.
    const WaveformSend sends[] = {
        {"sample", [&] { return waveform_->SetOutputWaveformLookupTableSample(sample); },
         "00 07 06 00 D0 01 01 00 01 02 03 04"},
        {"params", [&] { return waveform_->SetOutputWaveformParams(params); },
         "03 07 1E 00 D0 01 01 00 A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF B0 B1 B2 B3 B4 B5 B6 B7 B8 B9 BA "
         "BB"},
        {"start", [&] { return waveform_->StartOutputWaveform(); }, "06 07 01 00 50 01"},
        {"stop", [&] { return waveform_->StopOutputWaveform(); }, "07 07 01 00 50 01"},
    };
    for (const WaveformSend& s : sends) {
        const std::size_t before = bed_.controller.Requests().size();
        EXPECT_EQ(s.send(), ResultCode::Success) << s.label;
        // Exactly one more request: an operation must not add a read-back or a second message of
        // its own.
        ASSERT_EQ(bed_.controller.Requests().size(), before + 1) << s.label;
        EXPECT_EQ(ToHex(bed_.controller.Requests().back()), s.bytes) << s.label;
    }
    ZORV_PZ_OutputWaveformParams readBack{};
    EXPECT_EQ(waveformParams_->GetOutputWaveformParams(&readBack, 0ms), ResultCode::Success);
    // The parameters sent began with A0, so 11 shows that the getter still holds the controller's
    // report and not what was written.
    EXPECT_EQ(readBack.bytes[0], 0x11);
    EXPECT_EQ(readBack.bytes[1], 0x00);
    EXPECT_TRUE(notifications_.Events().empty());
}

TEST(PiezoOutputWaveformTest, EveryOperationGives19BeforeTheChannelIsConnected) {
    OutputWaveformSetterDeviceFeature setter(FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>());
    OutputWaveformParamsGetterDeviceFeature getter(FirmwareVersion(),
                                                   std::make_shared<Protocol::Qel::StandardQelCommand>());
    ZORV_PZ_OutputWaveformParams params{};
    EXPECT_EQ(setter.SetOutputWaveformLookupTableSample({}), ResultCode::NotInitialized);
    EXPECT_EQ(setter.SetOutputWaveformParams(params), ResultCode::NotInitialized);
    EXPECT_EQ(setter.StartOutputWaveform(), ResultCode::NotInitialized);
    EXPECT_EQ(setter.StopOutputWaveform(), ResultCode::NotInitialized);
    EXPECT_EQ(getter.GetOutputWaveformParams(&params, 0ms), ResultCode::NotInitialized);
    // A null target gives the same result, so the binding is checked before the pointer.
    EXPECT_EQ(getter.GetOutputWaveformParams(nullptr, 0ms), ResultCode::NotInitialized);
    // The setter asks for no incoming messages, which fits its having nothing to cache.
    EXPECT_TRUE(setter.GetCommandKeysForProcessMessage().empty());
}

TEST_F(PiezoChannelParamsTest, EveryChangedIoRecordRescalesTheVoltageBeforeItIsAnnounced) {
    // The first 96 00 is the maximum voltage setting, 150; the one in bytes 6 and 7 is the
    // hardware voltage mode, the value the converter gets.
    LoadIo("96 00 01 00 64 00 96 00 00 00 00 00");
    using Calls = std::vector<std::pair<std::uint16_t, std::size_t>>;
    // 150 volts arrive as 1500 tenths. The 0 is the number of I/O notifications raised up to then,
    // so the converter was updated before the change was announced. Listeners that convert a value
    // on notification thus already get the new scale.
    EXPECT_EQ(journal_.Calls(), (Calls{{1500, 0}}));
    EXPECT_EQ(Volts(32767), 150.0);
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_PrewenIoSettingsParamsChanged), 1u);

    // The same record again: neither.
    LoadIo("96 00 01 00 64 00 96 00 00 00 00 00");
    // Each count is still one, so a repeated record causes neither a converter call nor a
    // notification.
    EXPECT_EQ(journal_.Calls().size(), 1u);
    EXPECT_EQ(notifications_.Count(ZORV_NotificationId_PrewenIoSettingsParamsChanged), 1u);

    // Another field: the unchanged mode goes to the converter again.
    notifications_.TakeEvents();
    LoadIo("96 00 01 00 64 00 96 00 00 00 01 00");
    // The second call saw one earlier notification, its own not yet raised. Taking the events
    // beforehand did not reset that count.
    EXPECT_EQ(journal_.Calls(), (Calls{{1500, 0}, {1500, 1}}));
    EXPECT_EQ(notifications_.TakeEvents(), (std::vector<std::string>{"#60", "strainGauge.displayMode"}));
}

TEST_F(PiezoChannelParamsTest, AVoltageModeTooLargeForTheConverterLeavesTheConversionAndIsStillCached) {
    // 4B is 75, which sets a valid scale first, so the next check can tell an untouched conversion
    // from one that was never set.
    LoadIo("96 00 01 00 64 00 4B 00 00 00 00 00");
    EXPECT_EQ(Volts(32767), 75.0);
    notifications_.TakeEvents();

    // 6554 volts would be 65540 tenths: cut to 16 bits, 0.4 V.
    LoadIo("96 00 01 00 64 00 9A 19 00 00 00 00");
    // The record holds 9A 19, low byte first, or 0x199A = 6554. Full scale stays at the earlier 75
    // volts.
    EXPECT_EQ(Volts(32767), 75.0);
    // The feature itself holds the value back; the converter is not asked at all.
    EXPECT_EQ(journal_.Calls().size(), 1u);
    std::size_t warnings = 0;
    // Counts the warnings instead of searching for one, so a warning given twice would be noticed
    // as well.
    for (const Testing::LogCapture::Entry& entry : bed_.log->Entries()) {
        if (entry.level == Logging::LogLevel::Warning) {
            ++warnings;
            EXPECT_NE(entry.text.find("6554"), std::string::npos) << entry.text;
        }
    }
    EXPECT_EQ(warnings, 1u);
    // The record is announced and cached as received. The cache thus shows 6554 while the
    // conversion still uses 75, and code that combines the two has to expect that.
    EXPECT_EQ(notifications_.TakeEvents(), (std::vector<std::string>{"#60", "outputVoltage.hardwareVoltageMode"}));
    ZORV_PZ_PrewenIoSettingsParams io{};
    ASSERT_EQ(io_->GetIoSettingsParams(&io, 0ms), ResultCode::Success);
    EXPECT_EQ(io.hardwareVoltageMode, 6554);
}

TEST_F(PiezoChannelParamsTest, TriggerValuesKeepTheirSignAndModesAreSentUnchecked) {
    // FF fills the four bytes of the lower limit at offset 8 and the two of the software value at
    // offset 22. Both must read as -1; without the sign they would be 4294967295 and 65535.
    bed_.controller.Expect("FD 07 01 00 50 01")
        .Reply("FE 07 20 00 81 50 01 00 00 00 00 00 00 00 00 00 FF FF FF FF 00 00 00 00 00 00 00 00 00 00 FF FF "
               "00 00 00 00 00 00");
    ASSERT_EQ(triggers_->LoadParams(1000ms), ResultCode::Success);
    ZORV_Setting setting{};
    ASSERT_EQ(triggers_->GetSetting("monitor.outputSoftwareValue", setting, 0ms), ResultCode::Success);
    EXPECT_EQ(+setting.value.integerValue, -1);
    ASSERT_EQ(triggers_->GetSetting("strainGauge.lowerLimit", setting, 0ms), ResultCode::Success);
    EXPECT_EQ(+setting.value.integerValue, -1);

    // One below the minimum of -3276, which the next call then accepts as the limit itself.
    EXPECT_EQ(triggers_->SetSetting("monitor.outputSoftwareValue", Integer(-3277), std::nullopt),
              ResultCode::InvalidArgument);
    EXPECT_EQ(triggers_->SetSetting("monitor.outputSoftwareValue", Integer(-3276), std::nullopt),
              ResultCode::Success);
    // -3276 is 0xF334, sent as 34 F3. The lower limit goes back as FF FF FF FF: a change to one
    // setting sends the rest of the record untouched, even a value outside that setting's own
    // range.
    EXPECT_EQ(ToHex(bed_.controller.Requests().back()),
              "FC 07 20 00 D0 01 01 00 00 00 00 00 00 00 00 00 FF FF FF FF 00 00 00 00 00 00 00 00 00 00 34 F3 "
              "00 00 00 00 00 00");

    // These are the modes left out of the list of discrete values; the record setter does not
    // compare against that list.
    for (std::uint16_t mode = 4; mode <= 9; ++mode) {
        ZORV_PZ_PrewenIoTriggerParams params{};
        params.io1Mode = mode;
        params.io2Mode = mode;
        EXPECT_EQ(triggers_->SetPrewenIoTriggerParams(params), ResultCode::Success) << mode;
        // One digit is enough for 4 to 9, where the decimal and hexadecimal forms agree.
        const std::string m = "0" + std::to_string(mode);
        // The modes lie in bytes 0 and 4 with the first polarity between them; six bytes and 24
        // zeros make up the 30-byte record.
        EXPECT_EQ(ToHex(bed_.controller.Requests().back()),
                  "FC 07 20 00 D0 01 01 00 " + m + " 00 00 00 " + m + " 00 " + PzChanZeros24)
            << mode;
    }
}

TEST_F(PiezoChannelParamsTest, APanelKeyTheFeatureDoesNotHaveIsRefusedOnceARecordIsCached) {
    // The panel has twelve settings with keys 0 to 11, so 12 is the first unknown one. Without a
    // cached record the answer is DataNotLoaded, because the cache is consulted before the key.
    EXPECT_EQ(panel_->UpdateParams(12, Integer(1), std::nullopt), ResultCode::DataNotLoaded);
    EXPECT_EQ(panel_->SetPrewenMmiParams(ZORV_PZ_PrewenMmiParams{}), ResultCode::Success);
    EXPECT_EQ(panel_->UpdateParams(12, Integer(1), std::nullopt), ResultCode::InvalidArgument);
    // The single request is the record itself; neither refused update sent anything or triggered a
    // load.
    EXPECT_EQ(bed_.controller.Requests().size(), 1u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
