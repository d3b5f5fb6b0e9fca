// A record setter sends the caller's record as given, through the C
// interface on the simulated products: a field beyond the range its setting
// publishes goes to the controller (0, and a read with a wait gives the
// record back), while ZORV_SetSetting refuses the same value (12) and both
// exports leave the setting out, each with a Warning naming it, and import
// again (0). On the inertial stage controller with its long stage, the
// closed-loop preset beyond the setting's range is where a closed-loop move
// then ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#include "zorv_qv_native.h"
#include "support/openedsimulation.h"
#include "support/settingstext.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;

// The wait handed to each getter whose answer has to come from the controller. The one setting
// read that follows a record passes 0 instead, and so takes what is already held.
constexpr std::int64_t AsGivenWait = 2000;

// What a record setter did with one field: the set's code, the read with a
// wait that followed it, and whether that read gave the record sent.
struct AsGivenSend {
    // Both codes start as failures and the flag as false, so a step that is never reached counts
    // against the row. When the first read fails, only `set` is overwritten and the other two keep
    // these values.
    ZORV_ResultCode set = ZORV_ResultCode_Fail;
    ZORV_ResultCode read = ZORV_ResultCode_Fail;
    bool readBackAsSent = false;
};

// One record setter and one of its fields: the record as the controller
// reports it, the field changed to `value` (an integer, or a float for a
// float field), set, then read again with a wait.
template <typename Record, auto Field, auto Getter, auto Setter>
AsGivenSend SendField(std::uint32_t handle, const ZORV_Value& value) {
    using FieldType = std::remove_cvref_t<decltype(std::declval<Record&>().*Field)>;
    AsGivenSend outcome;
    Record record{};
    // The first read fills every field with the controller's own values, so the record sent later
    // differs from them in one field only. If it fails, its code is returned as `set`, the setter
    // is never called, and the test reports that code where it expects the set to succeed.
    if (const ZORV_ResultCode read = Getter(handle, &record, AsGivenWait); read != ZORV_ResultCode_Success) {
        outcome.set = read;
        return outcome;
    }
    // The records are packed: the field is written bytewise, not through a
    // reference that claims its type's alignment.
    FieldType changed{};
    // The member of `value` follows the field's type, not the setting's, so a row has to pair a
    // float field with a float setting. The integer cast needs a field wide enough for the value:
    // 65536 cast to a 16-bit unsigned field would become 0, and the setting would then not show
    // the value the test computed.
    if constexpr (std::is_floating_point_v<FieldType>) {
        changed = value.floatValue;
    } else {
        changed = static_cast<FieldType>(value.integerValue);
    }
    std::memcpy(&(record.*Field), &changed, sizeof(changed));
    outcome.set = Setter(handle, &record);
    Record readBack{};
    outcome.read = Getter(handle, &readBack, AsGivenWait);
    // The whole record is compared, not just the changed field, so a controller that limits the
    // field or alters a neighbouring one gives false. Packed records have no padding bytes that
    // could differ by chance.
    outcome.readBackAsSent = std::memcmp(&readBack, &record, sizeof(Record)) == 0;
    return outcome;
}

struct AsGivenRow {
    const char* label;
    const char* description;
    const char* serialNumber;
    const char* setting;
    // Just below the published minimum, else just above the maximum.
    bool belowMinimum;
    // Points to one instantiation of SendField. The record type, field, getter and setter are
    // template arguments, so rows for unrelated records share this signature and a single test
    // body can run them all.
    AsGivenSend (*send)(std::uint32_t handle, const ZORV_Value& value);
};

// GoogleTest finds this by argument-dependent lookup and prints the label, where it would
// otherwise dump the row's bytes.
void PrintTo(const AsGivenRow& row, std::ostream* out) { *out << row.label; }

// Each description's serial number has to agree with the one in the rows that use it, because Open
// is given both.
constexpr const char* AsGivenDadazA = R"({"PartNumber": "DADAZA", "SerialNumber": 27000011, "ActuatorType": "Q5KA"})";
constexpr const char* AsGivenFeltrA = R"({"PartNumber": "FELTRA", "SerialNumber": 28000011, "ActuatorType": "VARNEF"})";
constexpr const char* AsGivenGantrB = R"({"PartNumber": "GANTRB", "SerialNumber": 26000011, "ActuatorType": "DUNVA"})";
// The row using this product opens 127000011, the channel in bay 2, and not the enclosing
// 121000011.
constexpr const char* AsGivenWybXWithStepper =
    R"({"PartNumber": "WYBX", "SerialNumber": 121000011, "Channels": [)"
    R"({"SerialNumber": 126000011, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
    R"({"SerialNumber": 127000011, "BayNumber": 2, "ActuatorType": "VELMOH"}]})";
constexpr const char* AsGivenMirreA = R"({"PartNumber": "MIRREA", "SerialNumber": 68000011})";
constexpr const char* AsGivenYarriA = R"({"PartNumber": "YARRIA", "SerialNumber": 41000011})";
constexpr const char* AsGivenPreweA = R"({"PartNumber": "PREWEA", "SerialNumber": 113000011})";
constexpr const char* AsGivenNesbiA = R"({"PartNumber": "NESBIA", "SerialNumber": 57000011})";
constexpr const char* AsGivenOttreA = R"({"PartNumber": "OTTREA", "SerialNumber": 74000011})";
constexpr const char* AsGivenZubrA = R"({"PartNumber": "ZUBRA", "SerialNumber": 112000011, "ActuatorType": "FYRA"})";

// The setting named in a row must be the one that shows the row's record field, since the test
// writes through the record and reads through the setting. A row that goes below the minimum also
// needs a field that can hold the result: a minimum of 1 gives 0, but a minimum of 0 in an
// unsigned field would wrap to a huge value.
const AsGivenRow AsGivenRows[] = {
    {"DcPidGain", AsGivenDadazA, "27000011", "controlLoops.position.proportional", false,
     &SendField<ZORV_DcPidParams, &ZORV_DcPidParams::proportional, &ZORV_GetDcPidParams, &ZORV_SetDcPidParams>},
    {"MotorOutputCurrentLimit", AsGivenFeltrA, "28000011", "motorOutput.continuousCurrentLimit", false,
     &SendField<ZORV_MotorOutputParams, &ZORV_MotorOutputParams::continuousCurrentLimit, &ZORV_GetMotorOutputParams,
                &ZORV_SetMotorOutputParams>},
    {"StepperLoopOutputClip", AsGivenWybXWithStepper, "127000011", "controlLoops.position.outputClip", false,
     &SendField<ZORV_StepperLoopParams, &ZORV_StepperLoopParams::outputClip, &ZORV_GetStepperLoopParams,
                &ZORV_SetStepperLoopParams>},
    {"CompactPanelBrightness", AsGivenDadazA, "27000011", "display.brightness", false,
     &SendField<ZORV_TesselMmiParams, &ZORV_TesselMmiParams::displayBrightness, &ZORV_GetTesselMmiParams,
                &ZORV_SetTesselMmiParams>},
    {"CompactPositionTriggerPulseWidth", AsGivenDadazA, "27000011", "triggerOut.pulseWidth", false,
     &SendField<ZORV_TesselPositionTriggerParams, &ZORV_TesselPositionTriggerParams::pulseWidth,
                &ZORV_GetTesselPositionTriggerParams, &ZORV_SetTesselPositionTriggerParams>},
    {"MovePower", AsGivenGantrB, "26000011", "power.moveFactor", true,
     &SendField<ZORV_PowerParams, &ZORV_PowerParams::moveFactor, &ZORV_GetPowerParams, &ZORV_SetPowerParams>},
    {"SettleTime", AsGivenFeltrA, "28000011", "move.settleTime", false,
     &SendField<ZORV_TrackSettleParams, &ZORV_TrackSettleParams::settleTime, &ZORV_GetTrackSettleParams,
                &ZORV_SetTrackSettleParams>},
    {"SolenoidOnTime", AsGivenMirreA, "68000011", "cycle.onTime", true,
     &SendField<ZORV_SolenoidCycleParams, &ZORV_SolenoidCycleParams::onTime, &ZORV_GetSolenoidCycleParams,
                &ZORV_SetSolenoidCycleParams>},
    {"PiezoLoopProportional", AsGivenYarriA, "41000011", "controlLoops.position.proportional", false,
     &SendField<ZORV_PZ_PositionLoopParams, &ZORV_PZ_PositionLoopParams::proportional, &ZORV_PZ_GetPositionLoopParams,
                &ZORV_PZ_SetPositionLoopParams>},
    {"StrainGaugePanelBrightness", AsGivenPreweA, "113000011", "display.brightness", false,
     &SendField<ZORV_PZ_PrewenMmiParams, &ZORV_PZ_PrewenMmiParams::brightness, &ZORV_PZ_GetPrewenMmiParams,
                &ZORV_PZ_SetPrewenMmiParams>},
    {"CircleFrequency", AsGivenNesbiA, "57000011", "circle.frequency", false,
     &SendField<ZORV_PZ_OrbisenseCircleParams, &ZORV_PZ_OrbisenseCircleParams::frequency,
                &ZORV_PZ_GetOrbisenseCircleParams, &ZORV_PZ_SetOrbisenseCircleParams>},
    {"TrackThreshold", AsGivenNesbiA, "57000011", "misc.trackThreshold", false,
     &SendField<ZORV_PZ_OrbisenseTrackThresholdParams, &ZORV_PZ_OrbisenseTrackThresholdParams::trackThreshold,
                &ZORV_PZ_GetOrbisenseTrackThreshold, &ZORV_PZ_SetOrbisenseTrackThreshold>},
    {"TrackingPanelIntensity", AsGivenNesbiA, "57000011", "device.display.intensity", false,
     &SendField<ZORV_PZ_NesbinMmiParams, &ZORV_PZ_NesbinMmiParams::intensity, &ZORV_PZ_GetNesbinMmiParams,
                &ZORV_PZ_SetNesbinMmiParams>},
    {"ClosedLoopMaxVelocity", AsGivenZubrA, "112000011", "move.maxVelocity", false,
     &SendField<ZORV_PZIM_ClosedLoopParams, &ZORV_PZIM_ClosedLoopParams::maxVelocity, &ZORV_PZIM_GetClosedLoopParams,
                &ZORV_PZIM_SetClosedLoopParams>},
    {"ClosedLoopPreset", AsGivenZubrA, "112000011", "move.presetClosedLoopPosition", true,
     &SendField<ZORV_PZIM_ClosedLoopMoveParams, &ZORV_PZIM_ClosedLoopMoveParams::presetClosedLoopPosition,
                &ZORV_PZIM_GetClosedLoopMoveParams, &ZORV_PZIM_SetClosedLoopMoveParams>},
    {"AmplifierLevel", AsGivenZubrA, "112000011", "amplifierOutput.forwardAmplifierLevel", false,
     &SendField<ZORV_PZIM_AmplifierOutputParams, &ZORV_PZIM_AmplifierOutputParams::forwardAmplifierLevel,
                &ZORV_PZIM_GetAmplifierOutputParams, &ZORV_PZIM_SetAmplifierOutputParams>},
    {"DriveVoltage", AsGivenOttreA, "74000011", "drive.maximumVoltage", false,
     &SendField<ZORV_PZIM_DriveOperationsParams, &ZORV_PZIM_DriveOperationsParams::maximumVoltage,
                &ZORV_PZIM_GetDriveOperationsParams, &ZORV_PZIM_SetDriveOperationsParams>},
    {"StageJogVelocity", AsGivenZubrA, "112000011", "jog.openLoopMaxVelocity", true,
     &SendField<ZORV_PZIM_JogParams, &ZORV_PZIM_JogParams::openLoopMaxVelocity, &ZORV_PZIM_GetJogParams,
                &ZORV_PZIM_SetJogParams>},
};

// Used for failure messages only. std::to_string prints a float with six decimals, so a value one
// step above 1.0 (about 1.00000012) still reads 1.000000, the same as the bound.
std::string AsGivenShow(const ZORV_Setting& setting, const ZORV_Value& value) {
    return setting.valueType == ZORV_ValueType_Float ? std::to_string(value.floatValue)
                                                     : std::to_string(std::int64_t{value.integerValue});
}

// Floats are compared exactly on purpose: the values tested lie one representable step past a
// bound, and a tolerance would accept the bound itself.
bool AsGivenSame(const ZORV_Setting& setting, const ZORV_Value& a, const ZORV_Value& b) {
    return setting.valueType == ZORV_ValueType_Float ? a.floatValue == b.floatValue
                                                     : std::int64_t{a.integerValue} == std::int64_t{b.integerValue};
}

// The value just outside the setting's published range, on the row's side.
ZORV_Value JustOutside(const ZORV_Setting& setting, bool belowMinimum) {
    ZORV_Value value;
    // Clears all the bytes first, because only one member is assigned below and the whole value is
    // then handed to the C interface.
    std::memset(&value, 0, sizeof value);
    if (setting.valueType == ZORV_ValueType_Float) {
        // Moves to the neighbouring representable float, so a maximum of 1.0 gives about
        // 1.00000012. This is the smallest possible excess, which makes the refusal a check of the
        // bound itself.
        value.floatValue = belowMinimum ? std::nextafterf(setting.minValue.floatValue, -HUGE_VALF)
                                        : std::nextafterf(setting.maxValue.floatValue, HUGE_VALF);
    } else {
        // For the closed-loop preset, a minimum of -1,000,000 gives -1,000,001. The bound must not
        // already be the limit of integerValue's own type, or this step would overflow.
        value.integerValue = belowMinimum ? setting.minValue.integerValue - 1 : setting.maxValue.integerValue + 1;
    }
    return value;
}

// Both exports of the opened product leave `setting` out, each with its
// Warning, and import again.
void ExpectExportsLeaveOutAndImport(const Testing::OpenedSimulation& product, const std::string& setting) {
    const std::pair<ZORV_SettingStringFormat, const char*> forms[] = {
        {ZORV_SettingStringFormat_Json, "JSON"}, {ZORV_SettingStringFormat_SemiStructured, "name=value"}};
    // The forms run in turn on the same device, so the second export comes after the first import.
    // It can only leave the setting out again if that import did not bring the value back into
    // range.
    for (const auto& [format, form] : forms) {
        const std::string exported = Testing::ExportSettingsText(product.handle, format);
        // A plain substring search over the whole text: a longer setting name containing this one
        // would fail it too.
        EXPECT_EQ(exported.find(setting), std::string::npos) << form << ":\n" << exported;
        // The form's name is part of the text, so the warning from the JSON export cannot satisfy
        // the name=value pass. The text stops before the number, which keeps the check independent
        // of how the value is printed.
        EXPECT_TRUE(product.library.events.WaitForEventsContaining(
            "Setting \"" + setting + "\" was left out of the " + std::string(form) + " export: its value ", 1, 60s))
            << form;
        EXPECT_EQ(ZORV_SetSettingsFromString(product.handle, exported.c_str()), ZORV_ResultCode_Success)
            << form << ":\n" << exported;
    }
}

// The fixture holds no state. Each case opens its own product in the test body, so an out-of-range
// value left by one row does not reach the next.
class RecordSettersAsGivenTest : public testing::TestWithParam<AsGivenRow> {};

TEST_P(RecordSettersAsGivenTest, AFieldBeyondItsSettingsRangeIsSentWhileTheSettingAndTheExportsKeepTheRange) {
    const AsGivenRow& row = GetParam();
    Testing::OpenedSimulation product;
    // A fatal assertion inside Open returns from Open alone. This wrapper ends the test as well,
    // so nothing below runs on a product that did not open.
    ASSERT_NO_FATAL_FAILURE(product.Open(row.description, row.serialNumber));

    ZORV_Setting published{};
    ASSERT_EQ(ZORV_GetSetting(product.handle, row.setting, &published, AsGivenWait), ZORV_ResultCode_Success);
    // JustOutside computes from this bound without checking that it exists, so a setting that does
    // not publish it has to stop the test here.
    ASSERT_NE(row.belowMinimum ? published.hasMin : published.hasMax, 0) << "the setting publishes that bound";
    const ZORV_Value outside = JustOutside(published, row.belowMinimum);
    const std::string shown = AsGivenShow(published, outside);

    // The setting refuses the value by name, before the record and after it.
    EXPECT_EQ(ZORV_SetSetting(product.handle, row.setting, &outside), ZORV_ResultCode_InvalidArgument) << shown;
    // The same value the setting has just refused now goes through the record setter, which must
    // accept it.
    const AsGivenSend sent = row.send(product.handle, outside);
    EXPECT_EQ(sent.set, ZORV_ResultCode_Success) << shown;
    EXPECT_EQ(sent.read, ZORV_ResultCode_Success) << shown;
    EXPECT_TRUE(sent.readBackAsSent) << shown << " did not come back from the controller";
    ZORV_Setting held{};
    // SendField has just read the record with a wait, so a read without one is enough to see
    // whether the setting follows the record.
    ASSERT_EQ(ZORV_GetSetting(product.handle, row.setting, &held, 0), ZORV_ResultCode_Success);
    EXPECT_TRUE(AsGivenSame(published, held.value, outside))
        << "the setting shows " << AsGivenShow(published, held.value) << ", not " << shown;
    // Repeated now that the device holds this very value, to show that holding it does not make
    // the setting accept it.
    EXPECT_EQ(ZORV_SetSetting(product.handle, row.setting, &outside), ZORV_ResultCode_InvalidArgument) << shown;

    ExpectExportsLeaveOutAndImport(product, row.setting);
}

// The label becomes the last part of the test's name, so labels must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Families, RecordSettersAsGivenTest, testing::ValuesIn(AsGivenRows),
                         [](const testing::TestParamInfo<AsGivenRow>& row) { return std::string(row.param.label); });

// The stage travels -10,000,000 to 10,000,000 counts, and its only absolute
// move is the closed-loop move to the preset, whose setting publishes
// -1,000,000 to 1,000,000: the record setter reaches the rest of the travel.
TEST(RecordSettersAsGivenStageTest, AClosedLoopPresetBeyondItsSettingsRangeIsWhereTheClosedLoopMoveEnds) {
    Testing::OpenedSimulation stage;
    ASSERT_NO_FATAL_FAILURE(
        stage.Open(R"({"PartNumber": "ZUBRA", "SerialNumber": 112000001, "ActuatorType": "FYRA"})", "112000001"));

    // Five times the setting's published maximum of 1,000,000 but half of the stage's travel of
    // 10,000,000, so the setting must refuse it while the stage can still reach it.
    const ZORV_PZIM_ClosedLoopMoveParams preset{5000000};
    EXPECT_EQ(ZORV_PZIM_SetClosedLoopMoveParams(stage.handle, &preset), ZORV_ResultCode_Success);
    ZORV_PZIM_ClosedLoopMoveParams readBack{};
    ASSERT_EQ(ZORV_PZIM_GetClosedLoopMoveParams(stage.handle, &readBack, AsGivenWait), ZORV_ResultCode_Success);
    EXPECT_EQ(readBack.presetClosedLoopPosition, 5000000);
    ZORV_Value byName;
    std::memset(&byName, 0, sizeof byName);
    byName.integerValue = 5000000;
    // This refusal comes between the record set and the move, so the final position also shows
    // that a refused write leaves the stored preset alone.
    EXPECT_EQ(ZORV_SetSetting(stage.handle, "move.presetClosedLoopPosition", &byName),
              ZORV_ResultCode_InvalidArgument);

    // Asserted because the move and the position check below mean nothing unless the stage is in
    // closed-loop mode.
    ASSERT_EQ(ZORV_PZ_SetPositionControlMode(stage.handle, ZORV_PositionControlMode_ClosedLoop, 2000),
              ZORV_ResultCode_Success);
    // The target is the stored preset and not the 0 passed here, as the end position of 5,000,000
    // confirms. The long wait lets the travel finish before the position is read.
    EXPECT_EQ(ZORV_Move(stage.handle, ZORV_MoveMode_AbsoluteToProgrammedPosition, 0, 60000), ZORV_ResultCode_Success);
    // Starts at a value other than the target, so a read that wrote nothing could not pass the
    // comparison.
    std::int32_t position = 0;
    EXPECT_EQ(ZORV_PZIM_GetCurrentPosition(stage.handle, &position, AsGivenWait), ZORV_ResultCode_Success);
    EXPECT_EQ(position, 5000000);

    // The stage still holds the out-of-range preset after the move, so both exports have to leave
    // it out here too.
    ExpectExportsLeaveOutAndImport(stage, "move.presetClosedLoopPosition");
}

}  // namespace
}  // namespace Corvelin::MotionControl
