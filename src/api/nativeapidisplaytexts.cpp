/*
 * Turns argument values of a native motion control API into readable text, pairing raw numbers
 * with the API's constant names. The constant tables feed a few private helpers that look up a
 * single value or collect flag names, and the public methods pick the table and the layout.
 * Results go into the caller's string, whose old contents are replaced, except in
 * GetDisplayText_StatusFlags and AppendFlagDisplayText, which append. Values without a name still
 * come out as numbers, so unexpected input stays visible. The tables are constant and nothing is
 * kept between calls.
 */
#include "api/nativeapidisplaytexts.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "utilities/boundedforlog.h"

namespace Corvelin::MotionControl {

namespace {

// One row of a table. The name is a view of a string literal, so rows can be constexpr and copying
// one allocates nothing.
struct NamedValue {
    std::uint32_t value;
    std::string_view name;
};

using Table = std::span<const NamedValue>;

// Linear scan for an exact match, so a combination of flags is not found unless the table lists
// that very sum. The returned pointer refers to the table's own storage, and null means the value
// has no name.
const NamedValue* Find(Table table, std::uint32_t value) {
    for (const auto& entry : table) {
        if (entry.value == value) {
            return &entry;
        }
    }
    return nullptr;
}

// name(decimal), or the decimal.
void NamedValueText(Table table, std::uint32_t value, std::uint32_t shown, std::string& text) {
    // The lookup uses `value` while the text prints `shown`; the two differ for status item ids,
    // where the printed number is cut to 16 bits.
    const NamedValue* entry = Find(table, value);
    // With AuxIoPortModes, 2 gives "ZORV_AuxIoPortMode_EncoderOutput(2)" and an unlisted 7 gives
    // just "7".
    text = entry == nullptr ? std::to_string(shown) : std::string(entry->name) + "(" + std::to_string(shown) + ")";
}

// The usual case, where the number looked up is also the number printed.
void NamedValueText(Table table, std::uint32_t value, std::string& text) {
    NamedValueText(table, value, value, text);
}

// 0xHEX(name), or the hexadecimal.
void HexadecimalWithName(Table table, std::uint32_t value, std::string& text) {
    // With Units, 21 gives "0x15(ZORV_Unit_Milliamps)", while 15, which has no row, gives "0xF".
    const NamedValue* entry = Find(table, value);
    text = NativeApiDisplayTexts::Hexadecimal(value);
    if (entry != nullptr) {
        text += "(" + std::string(entry->name) + ")";
    }
}

// The names of the nonzero flags of `table` that `select` picks, joined by
// "|" in the table's (increasing) order.
template <typename Select>
std::string FlagNames(Table table, Select select) {
    std::string names;
    for (const auto& entry : table) {
        // A zero entry has to be skipped: (value & 0) == 0 holds for every value, so an
        // all-bits-set test would pick it each time.
        if (entry.value != 0 && select(entry.value)) {
            // The separator goes in front of each name but the first, so the result has no leading
            // or trailing "|". It stays empty when nothing was picked.
            names += (names.empty() ? "" : "|") + std::string(entry.name);
        }
    }
    return names;
}

// 0xHEX(Flag|Flag) for the flags whose bits are all set, or the hexadecimal.
void HexadecimalWithFlags(Table flags, std::uint32_t value, std::string& text) {
    // A flag of several bits needs all of them. Bits without a row add no name but remain visible
    // in the hexadecimal: with AvModes, 5 gives "0x5(ZORV_AvMode_LedMode_Identify)".
    const std::string names = FlagNames(flags, [value](std::uint32_t flag) { return (value & flag) == flag; });
    text = NativeApiDisplayTexts::Hexadecimal(value);
    // Without this check a zero value, or one with no named bits, would end in an empty "()".
    if (!names.empty()) {
        text += "(" + names + ")";
    }
}

// Matched as whole values, so 3 is not read as both modes and prints as "3".
constexpr std::array AuxIoPortModes{
    NamedValue{1, "ZORV_AuxIoPortMode_SoftwareControlled"},
    NamedValue{2, "ZORV_AuxIoPortMode_EncoderOutput"},
};

// One bit per port, so the third port is 4 and not 3. Zero has no row because
// GetDisplayText_AuxIoPortNumbers names it itself.
constexpr std::array AuxIoPortNumbers{
    NamedValue{1, "ZORV_AuxIoPortNumber_Port1"},
    NamedValue{2, "ZORV_AuxIoPortNumber_Port2"},
    NamedValue{4, "ZORV_AuxIoPortNumber_Port3"},
};

// Combinable bits. Bit 4 has no row, so it shows up in the hexadecimal alone.
constexpr std::array AvModes{
    NamedValue{1, "ZORV_AvMode_LedMode_Identify"},
    NamedValue{2, "ZORV_AvMode_LedMode_LimitSwitch"},
    NamedValue{8, "ZORV_AvMode_LedMode_Moving"},
};

// A plain numbering from 0 to 18, not bits. Zero is a real entry here, which works because Find,
// unlike FlagNames, does not skip it.
constexpr std::array BowIndices{
    NamedValue{0, "ZORV_BowIndex_Trapezoidal"}, NamedValue{1, "ZORV_BowIndex_SCurve1"},
    NamedValue{2, "ZORV_BowIndex_SCurve2"},     NamedValue{3, "ZORV_BowIndex_SCurve3"},
    NamedValue{4, "ZORV_BowIndex_SCurve4"},     NamedValue{5, "ZORV_BowIndex_SCurve5"},
    NamedValue{6, "ZORV_BowIndex_SCurve6"},     NamedValue{7, "ZORV_BowIndex_SCurve7"},
    NamedValue{8, "ZORV_BowIndex_SCurve8"},     NamedValue{9, "ZORV_BowIndex_SCurve9"},
    NamedValue{10, "ZORV_BowIndex_SCurve10"},   NamedValue{11, "ZORV_BowIndex_SCurve11"},
    NamedValue{12, "ZORV_BowIndex_SCurve12"},   NamedValue{13, "ZORV_BowIndex_SCurve13"},
    NamedValue{14, "ZORV_BowIndex_SCurve14"},   NamedValue{15, "ZORV_BowIndex_SCurve15"},
    NamedValue{16, "ZORV_BowIndex_SCurve16"},   NamedValue{17, "ZORV_BowIndex_SCurve17"},
    NamedValue{18, "ZORV_BowIndex_SCurve18"},
};

constexpr std::array CurrentLoopScenarios{
    NamedValue{1, "ZORV_CurrentLoopScenario_Normal"},
    NamedValue{2, "ZORV_CurrentLoopScenario_Settled"},
};

// Output n is bit n - 1. The names for no output and for all four are added in
// GetDisplayText_DigitalOutput, since a row for 15 would be listed next to the four single names.
constexpr std::array DigitalOutputs{
    NamedValue{1, "ZORV_DigitalOutput_1"},
    NamedValue{2, "ZORV_DigitalOutput_2"},
    NamedValue{4, "ZORV_DigitalOutput_3"},
    NamedValue{8, "ZORV_DigitalOutput_4"},
};

constexpr std::array EnableStates{
    NamedValue{1, "ZORV_Enabled"},
    NamedValue{2, "ZORV_Disabled"},
};

constexpr std::array EndOfMoveMessagesModes{
    NamedValue{1, "ZORV_EndOfMoveMessagesMode_Enabled"},
    NamedValue{2, "ZORV_EndOfMoveMessagesMode_Disabled"},
};

// Compared with the 16-bit mode that GetDisplayText_ExternalTriggerConfig reads from the start of
// a configuration block.
constexpr std::array ExternalTriggerModes{
    NamedValue{0, "ZORV_PZIM_ExternalTriggerMode_Manual"},
    NamedValue{1, "ZORV_PZIM_ExternalTriggerMode_AnalogInWithRisingTriggerEdge"},
    NamedValue{2, "ZORV_PZIM_ExternalTriggerMode_AnalogInWithFallingTriggerEdge"},
    NamedValue{3, "ZORV_PZIM_ExternalTriggerMode_RelativeMoveWithRisingTriggerEdge"},
    NamedValue{4, "ZORV_PZIM_ExternalTriggerMode_RelativeMoveWithFallingTriggerEdge"},
    NamedValue{5, "ZORV_PZIM_ExternalTriggerMode_AbsoluteMoveWithRisingTriggerEdge"},
    NamedValue{6, "ZORV_PZIM_ExternalTriggerMode_AbsoluteMoveWithFallingTriggerEdge"},
};

constexpr std::array IoPositionTriggerEnableStates{
    NamedValue{1, "ZORV_IoPositionTriggerEnableState_Armed"},
    NamedValue{2, "ZORV_IoPositionTriggerEnableState_Canceled"},
};

// Combinable bits. The all-ones filter is handled in GetDisplayText_LogCategoryFilter before this
// table is used.
constexpr std::array LogCategories{
    NamedValue{1, "ZORV_LogCategoryFilter_User"},
    NamedValue{2, "ZORV_LogCategoryFilter_Internal"},
    NamedValue{4, "ZORV_LogCategoryFilter_Communication"},
    NamedValue{8, "ZORV_LogCategoryFilter_NativeApi"},
};

// The rows start at 2, so levels 0 and 1 print as bare numbers.
constexpr std::array LogLevels{
    NamedValue{2, "ZORV_LogLevel_Critical"},
    NamedValue{3, "ZORV_LogLevel_Error"},
    NamedValue{4, "ZORV_LogLevel_Warning"},
    NamedValue{5, "ZORV_LogLevel_Information"},
};

// Both the absolute and the continuous modes are whole values; 3 is its own mode and not a mix of
// 1 and 2.
constexpr std::array MoveModes{
    NamedValue{0, "ZORV_MoveMode_Absolute"},
    NamedValue{1, "ZORV_MoveMode_AbsoluteToProgrammedPosition"},
    NamedValue{2, "ZORV_MoveMode_Relative"},
    NamedValue{3, "ZORV_MoveMode_RelativeByProgrammedDistance"},
    NamedValue{4, "ZORV_MoveMode_ContinuousForward"},
    NamedValue{5, "ZORV_MoveMode_ContinuousReverse"},
    NamedValue{6, "ZORV_MoveMode_JogForward"},
    NamedValue{7, "ZORV_MoveMode_JogReverse"},
};

// The composite operating modes with names of their own.
constexpr std::array CompositeOperatingModes{
    NamedValue{0x100, "ZORV_OperatingMode_Default"},
    NamedValue{0x102, "ZORV_OperatingMode_Brennic"},
    NamedValue{0x3F0004, "ZORV_OperatingMode_Expert"},
};

// The independent operating-mode flags; the status-polling modes below 0x100
// are named once, by GetDisplayText_StatusFlags.
constexpr std::array OperatingModeFlags{
    NamedValue{0x100, "ZORV_OperatingMode_SendEndOfMoveMessages"},
    NamedValue{0x200, "ZORV_OperatingMode_DoNotSendEndOfMoveMessages"},
    NamedValue{0x10000, "ZORV_OperatingMode_DoNotLoadParamsOnConnect"},
    NamedValue{0x20000, "ZORV_OperatingMode_DoNotSendDisconnectOnFinalClose"},
    NamedValue{0x40000, "ZORV_OperatingMode_DoNotAutoSetConnectedProduct"},
    NamedValue{0x80000, "ZORV_OperatingMode_DoNotSendNoFlashProgrammingOnConnect"},
    NamedValue{0x100000, "ZORV_OperatingMode_DoNotAutoCalibrate"},
    NamedValue{0x200000, "ZORV_OperatingMode_DoNotSendHardwareInfoRequestOnConnect"},
};

constexpr std::array OrbisenseFeedbackSources{
    NamedValue{1, "ZORV_PZ_OrbisenseFeedbackSource_TiaInput"},
    NamedValue{2, "ZORV_PZ_OrbisenseFeedbackSource_ExternalInput1V"},
    NamedValue{3, "ZORV_PZ_OrbisenseFeedbackSource_ExternalInput2V"},
    NamedValue{4, "ZORV_PZ_OrbisenseFeedbackSource_ExternalInput5V"},
    NamedValue{5, "ZORV_PZ_OrbisenseFeedbackSource_ExternalInput10V"},
};

constexpr std::array PositionControlModes{
    NamedValue{1, "ZORV_PositionControlMode_OpenLoop"},
    NamedValue{2, "ZORV_PositionControlMode_ClosedLoop"},
    NamedValue{3, "ZORV_PositionControlMode_OpenLoopSmooth"},
    NamedValue{4, "ZORV_PositionControlMode_ClosedLoopSmooth"},
};

// Matched whole although 192 (0xC0) contains the bit of 128 (0x80). A flag lookup would report
// both names for 192, an exact one reports On alone.
constexpr std::array PowerOptions{
    NamedValue{128, "ZORV_PowerOptions_Standby"},
    NamedValue{192, "ZORV_PowerOptions_On"},
};

constexpr std::array OrbisenseModeSetTypes{
    NamedValue{1, "ZORV_PZ_SetOrbisenseModeType_PiezoMode"},
    NamedValue{2, "ZORV_PZ_SetOrbisenseModeType_LatchMode"},
    NamedValue{3, "ZORV_PZ_SetOrbisenseModeType_TrackMode"},
    NamedValue{4, "ZORV_PZ_SetOrbisenseModeType_HorizontalTrackMode"},
    NamedValue{5, "ZORV_PZ_SetOrbisenseModeType_VerticalTrackMode"},
};

// Printed in hexadecimal by GetDisplayText_ScaleType, so the row for 10 appears as
// "0xA(ZORV_ScaleType_SlewRate)".
constexpr std::array ScaleTypes{
    NamedValue{1, "ZORV_ScaleType_Distance"},
    NamedValue{2, "ZORV_ScaleType_Velocity"},
    NamedValue{3, "ZORV_ScaleType_Acceleration"},
    NamedValue{4, "ZORV_ScaleType_Voltage"},
    NamedValue{5, "ZORV_ScaleType_Brightness"},
    NamedValue{6, "ZORV_ScaleType_Time"},
    NamedValue{7, "ZORV_ScaleType_Deceleration"},
    NamedValue{8, "ZORV_ScaleType_Jerk"},
    NamedValue{9, "ZORV_ScaleType_RescaledProportion"},
    NamedValue{10, "ZORV_ScaleType_SlewRate"},
    NamedValue{11, "ZORV_ScaleType_Force"},
    NamedValue{12, "ZORV_ScaleType_NormalizedStrainGauge"},
    NamedValue{13, "ZORV_ScaleType_RescaledVoltage"},
};

constexpr std::array SettingStringFormats{
    NamedValue{0, "ZORV_SettingStringFormat_SemiStructured"},
    NamedValue{1, "ZORV_SettingStringFormat_Json"},
};

constexpr std::array SolenoidInterlockModes{
    NamedValue{1, "ZORV_SolenoidInterlockMode_Enabled"},
    NamedValue{2, "ZORV_SolenoidInterlockMode_Disabled"},
};

// The values are powers of two but are looked up as whole values, so 3 prints as "3" and not as
// two joined modes.
constexpr std::array SolenoidOperatingModes{
    NamedValue{1, "ZORV_SolenoidOperatingMode_Manual"},
    NamedValue{2, "ZORV_SolenoidOperatingMode_Single"},
    NamedValue{4, "ZORV_SolenoidOperatingMode_Trigger"},
};

constexpr std::array SolenoidStates{
    NamedValue{1, "ZORV_SolenoidState_On"},
    NamedValue{2, "ZORV_SolenoidState_Off"},
};

// The ids the call lines name; the header knows a few more (22, for one),
// which print as numbers.
constexpr std::array StatusItemIds{
    NamedValue{0, "ZORV_StatusItemId_Active"},
    NamedValue{1, "ZORV_StatusItemId_ActuatorConnected"},
    NamedValue{2, "ZORV_StatusItemId_BusOvercurrent"},
    NamedValue{3, "ZORV_StatusItemId_BusCurrentFault"},
    NamedValue{4, "ZORV_StatusItemId_BusVoltageFault"},
    NamedValue{5, "ZORV_StatusItemId_ClockwiseHardLimit"},
    NamedValue{6, "ZORV_StatusItemId_CounterclockwiseHardLimit"},
    NamedValue{7, "ZORV_StatusItemId_ClockwiseSoftLimit"},
    NamedValue{8, "ZORV_StatusItemId_CommutationError"},
    NamedValue{9, "ZORV_StatusItemId_Connected"},
    NamedValue{10, "ZORV_StatusItemId_CounterclockwiseSoftLimit"},
    NamedValue{11, "ZORV_StatusItemId_ClosedLoopPositionControl"},
    NamedValue{12, "ZORV_StatusItemId_DigitalInput1"},
    NamedValue{13, "ZORV_StatusItemId_DigitalInput2"},
    NamedValue{14, "ZORV_StatusItemId_DigitalInput3"},
    NamedValue{15, "ZORV_StatusItemId_DigitalInput4"},
    NamedValue{16, "ZORV_StatusItemId_DigitalInput5"},
    NamedValue{17, "ZORV_StatusItemId_DigitalInput6"},
    NamedValue{18, "ZORV_StatusItemId_DigitalInput7"},
    NamedValue{19, "ZORV_StatusItemId_DigitalInput8"},
    NamedValue{20, "ZORV_StatusItemId_E2PROMFailure"},
    NamedValue{21, "ZORV_StatusItemId_Enabled"},
    NamedValue{23, "ZORV_StatusItemId_EncoderFault"},
    NamedValue{24, "ZORV_StatusItemId_Error"},
    NamedValue{25, "ZORV_StatusItemId_ExternalStrainGaugeConnected"},
    NamedValue{26, "ZORV_StatusItemId_Homing"},
    NamedValue{28, "ZORV_StatusItemId_Homed"},
    NamedValue{29, "ZORV_StatusItemId_Initializing"},
    NamedValue{30, "ZORV_StatusItemId_InstrumentError"},
    NamedValue{31, "ZORV_StatusItemId_Interlock"},
    NamedValue{40, "ZORV_StatusItemId_JoggingClockwise"},
    NamedValue{41, "ZORV_StatusItemId_JoggingCounterclockwise"},
    NamedValue{42, "ZORV_StatusItemId_MotorCurrent"},
    NamedValue{43, "ZORV_StatusItemId_MotorOvercurrent"},
    NamedValue{44, "ZORV_StatusItemId_MovingClockwise"},
    NamedValue{45, "ZORV_StatusItemId_MovingCounterclockwise"},
    NamedValue{46, "ZORV_StatusItemId_OutputVoltage"},
    NamedValue{47, "ZORV_StatusItemId_Overcurrent"},
    NamedValue{48, "ZORV_StatusItemId_Overload"},
    NamedValue{49, "ZORV_StatusItemId_Overtemperature"},
    NamedValue{50, "ZORV_StatusItemId_PhaseInitializationFailure"},
    NamedValue{51, "ZORV_StatusItemId_Position"},
    NamedValue{52, "ZORV_StatusItemId_PositionError"},
    NamedValue{53, "ZORV_StatusItemId_PowerOk"},
    NamedValue{54, "ZORV_StatusItemId_Settled"},
    NamedValue{55, "ZORV_StatusItemId_Tracking"},
    NamedValue{56, "ZORV_StatusItemId_UnrecognisedError"},
    NamedValue{57, "ZORV_StatusItemId_Velocity"},
    NamedValue{59, "ZORV_StatusItemId_Zeroed"},
    NamedValue{60, "ZORV_StatusItemId_Zeroing"},
    NamedValue{61, "ZORV_StatusItemId_PositionUnderTravel"},
    NamedValue{62, "ZORV_StatusItemId_PositionOverTravel"},
    NamedValue{63, "ZORV_StatusItemId_ZeroingFailure"},
    NamedValue{71, "ZORV_StatusItemId_CirclePositionA"},
    NamedValue{72, "ZORV_StatusItemId_CirclePositionB"},
    NamedValue{73, "ZORV_StatusItemId_CircleDiameter"},
    NamedValue{74, "ZORV_StatusItemId_AbsoluteReading"},
    NamedValue{75, "ZORV_StatusItemId_RelativeReading"},
    NamedValue{76, "ZORV_StatusItemId_Range"},
    NamedValue{77, "ZORV_StatusItemId_UnderOverRead"},
    NamedValue{78, "ZORV_StatusItemId_Gain"},
    NamedValue{79, "ZORV_StatusItemId_PhaseCompensationA"},
    NamedValue{80, "ZORV_StatusItemId_PhaseCompensationB"},
    NamedValue{81, "ZORV_StatusItemId_TrackingWithSignal"},
    NamedValue{82, "ZORV_StatusItemId_TrackingOnlyChannelA"},
    NamedValue{83, "ZORV_StatusItemId_TrackingOnlyChannelB"},
    NamedValue{84, "ZORV_StatusItemId_AutoRange"},
    NamedValue{85, "ZORV_StatusItemId_UnderRead"},
    NamedValue{86, "ZORV_StatusItemId_OverRead"},
    NamedValue{87, "ZORV_StatusItemId_ChannelAConnected"},
    NamedValue{88, "ZORV_StatusItemId_ChannelBConnected"},
    NamedValue{89, "ZORV_StatusItemId_ChannelAEnabled"},
    NamedValue{90, "ZORV_StatusItemId_ChannelBEnabled"},
    NamedValue{91, "ZORV_StatusItemId_ChannelAControlMode"},
    NamedValue{92, "ZORV_StatusItemId_ChannelBControlMode"},
};

constexpr std::array StopModes{
    NamedValue{1, "ZORV_StopMode_Immediate"},
    NamedValue{2, "ZORV_StopMode_Profiled"},
};

// A numbering and not a bit mask: 3 is channel 3 alone, while channels 1 and 2 together are 5.
constexpr std::array TesselChannelEnableModes{
    NamedValue{0, "ZORV_PZIM_TesselChannelEnableMode_None"},
    NamedValue{1, "ZORV_PZIM_TesselChannelEnableMode_Channel1"},
    NamedValue{2, "ZORV_PZIM_TesselChannelEnableMode_Channel2"},
    NamedValue{3, "ZORV_PZIM_TesselChannelEnableMode_Channel3"},
    NamedValue{4, "ZORV_PZIM_TesselChannelEnableMode_Channel4"},
    NamedValue{5, "ZORV_PZIM_TesselChannelEnableMode_Channel1And2"},
    NamedValue{6, "ZORV_PZIM_TesselChannelEnableMode_Channel3And4"},
};

constexpr std::array TesselMmiLockStates{
    NamedValue{1, "ZORV_TesselMmiLockState_Locked"},
    NamedValue{2, "ZORV_TesselMmiLockState_Unlocked"},
};

// The numbering has gaps at 15 and from 18 to 20; those values print as hexadecimal without a
// name.
constexpr std::array Units{
    NamedValue{0, "ZORV_Unit_Unspecified"},
    NamedValue{1, "ZORV_Unit_Millimetres"},
    NamedValue{2, "ZORV_Unit_Degrees"},
    NamedValue{3, "ZORV_Unit_Radians"},
    NamedValue{4, "ZORV_Unit_Cycles"},
    NamedValue{5, "ZORV_Unit_Micrometres"},
    NamedValue{6, "ZORV_Unit_Volts"},
    NamedValue{7, "ZORV_Unit_EncoderCounts"},
    NamedValue{8, "ZORV_Unit_EncoderCountsPerCycle"},
    NamedValue{9, "ZORV_Unit_EncoderCountsPerCyclePerCycle"},
    NamedValue{10, "ZORV_Unit_Minutes"},
    NamedValue{11, "ZORV_Unit_Microseconds"},
    NamedValue{12, "ZORV_Unit_MillimetresPerSecondPerSecondPerSecond"},
    NamedValue{13, "ZORV_Unit_Percentage"},
    NamedValue{14, "ZORV_Unit_VoltsPerMillisecond"},
    NamedValue{16, "ZORV_Unit_Hertz"},
    NamedValue{17, "ZORV_Unit_Newtons"},
    NamedValue{21, "ZORV_Unit_Milliamps"},
    NamedValue{22, "ZORV_Unit_Orbisense"},
};

}  // namespace

// Builds the digits from the lowest up, putting each new one in front. 258 yields 2, then 0, then
// 1, hence "0x102". There is no zero padding, so the width varies with the value.
std::string NativeApiDisplayTexts::Hexadecimal(std::uint64_t value) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string digits;
    // The body must run before the test, or zero would produce "0x" with no digit.
    do {
        digits.insert(digits.begin(), Digits[value % 16]);
        value /= 16;
    } while (value != 0);
    return "0x" + digits;
}

void NativeApiDisplayTexts::GetDisplayText_AuxIoPortMode(std::uint16_t mode, std::string& text) {
    NamedValueText(AuxIoPortModes, mode, text);
}

// Unlike the other flag texts, the names come first and the hexadecimal goes in the parentheses.
void NativeApiDisplayTexts::GetDisplayText_AuxIoPortNumbers(std::uint16_t ports, std::string& text) {
    // A port is named when any of its bits is set.
    const std::string names =
        ports == 0 ? std::string("ZORV_AuxIoPortNumber_None")
                   : FlagNames(AuxIoPortNumbers, [ports](std::uint32_t flag) { return (ports & flag) != 0; });
    // 5 gives "ZORV_AuxIoPortNumber_Port1|ZORV_AuxIoPortNumber_Port3(0x5)", 0 gives
    // "ZORV_AuxIoPortNumber_None(0x0)", and 8, which matches no port, gives "0x8".
    text = names.empty() ? Hexadecimal(ports) : names + "(" + Hexadecimal(ports) + ")";
}

void NativeApiDisplayTexts::GetDisplayText_AvModes(std::uint16_t modes, std::string& text) {
    HexadecimalWithFlags(AvModes, modes, text);
}

// For bit sets without a name table: the number alone, in hexadecimal.
void NativeApiDisplayTexts::GetDisplayText_BitSet(std::uint32_t bits, std::string& text) { text = Hexadecimal(bits); }

void NativeApiDisplayTexts::GetDisplayText_BowIndex(std::uint16_t bowIndex, std::string& text) {
    NamedValueText(BowIndices, bowIndex, text);
}

void NativeApiDisplayTexts::GetDisplayText_CurrentLoopScenario(std::uint16_t scenario, std::string& text) {
    NamedValueText(CurrentLoopScenarios, scenario, text);
}

void NativeApiDisplayTexts::GetDisplayText_CString(const char* value, std::string& text) {
    // Null is caught before BoundedAndQuoted is called and appears as a bare NULL.
    text = value == nullptr ? std::string("NULL") : Utilities::BoundedAndQuoted(value);
}

void NativeApiDisplayTexts::GetDisplayText_Decimal(std::int64_t value, std::string& text) {
    text = std::to_string(value);
}

void NativeApiDisplayTexts::GetDisplayText_DeviceHandle(std::uint32_t handle, std::string& text) {
    text = Hexadecimal(handle);
}

void NativeApiDisplayTexts::GetDisplayText_DigitalOutput(std::uint8_t outputs, std::string& text) {
    // Both ends of the range have names of their own. Through the flag table, 0 would come out as
    // a plain "0x0" and 15 (1 + 2 + 4 + 8) as four joined names.
    if (outputs == 0 || outputs == 15) {
        text = Hexadecimal(outputs) + (outputs == 0 ? "(ZORV_DigitalOutput_None)" : "(ZORV_DigitalOutput_All)");
        return;
    }
    // 5 gives "0x5(ZORV_DigitalOutput_1|ZORV_DigitalOutput_3)". Values above 15 also get here, and
    // their upper bits show in the hexadecimal only.
    HexadecimalWithFlags(DigitalOutputs, outputs, text);
}

void NativeApiDisplayTexts::GetDisplayText_EnableState(std::uint8_t state, std::string& text) {
    NamedValueText(EnableStates, state, text);
}

void NativeApiDisplayTexts::GetDisplayText_EndOfMoveMessagesMode(std::uint8_t mode, std::string& text) {
    HexadecimalWithName(EndOfMoveMessagesModes, mode, text);
}

// Describes the trigger mode alone; whatever follows it in the block is not printed. A non-null
// `config` must point to at least two readable bytes.
void NativeApiDisplayTexts::GetDisplayText_ExternalTriggerConfig(const void* config, std::string& text) {
    if (config == nullptr) {
        text = "NULL";
        return;
    }
    std::uint16_t mode = 0;
    // Copying the bytes avoids any demand on the pointer's alignment or real type. The mode is
    // taken in the machine's own byte order.
    std::memcpy(&mode, config, sizeof(mode));
    NamedValueText(ExternalTriggerModes, mode, text);
}

void NativeApiDisplayTexts::GetDisplayText_FixedPoint(double value, std::string& text) {
    // The longest fixed form of a double: 309 digits, the sign, the point and
    // six decimals.
    std::array<char, 320> digits{};
    // to_chars ignores the locale, so the decimal point is always ".". At most 317 characters are
    // needed and 320 are there, so the conversion cannot run out of room. 1.5 becomes "1.500000".
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                       std::chars_format::fixed, 6);
    // to_chars writes no terminating zero, so the returned end pointer sets the length.
    text.assign(digits.data(), written.ptr);
}

void NativeApiDisplayTexts::GetDisplayText_IoPositionTriggerEnableState(std::uint8_t state, std::string& text) {
    NamedValueText(IoPositionTriggerEnableStates, state, text);
}

void NativeApiDisplayTexts::GetDisplayText_LogCategoryFilter(std::uint32_t filter, std::string& text) {
    // Tested first, because the flag table would reduce this filter to its four named categories.
    if (filter == 0xFFFFFFFFu) {
        text = "0xFFFFFFFF(ZORV_LogCategoryFilter_All)";
        return;
    }
    // 5 gives "0x5(ZORV_LogCategoryFilter_User|ZORV_LogCategoryFilter_Communication)", and 0 gives
    // "0x0".
    HexadecimalWithFlags(LogCategories, filter, text);
}

void NativeApiDisplayTexts::GetDisplayText_LogLevel(std::uint16_t level, std::string& text) {
    // Not done through NamedValueText because the order is reversed here: the number leads, as in
    // "3(ZORV_LogLevel_Error)".
    const NamedValue* entry = Find(LogLevels, level);
    text = std::to_string(level);
    if (entry != nullptr) {
        text += "(" + std::string(entry->name) + ")";
    }
}

// Just 0 and -1 have names. Any other value, including other negative ones such as -2, prints as a
// plain decimal.
void NativeApiDisplayTexts::GetDisplayText_MaxWait(std::int64_t maxWaitInMilliseconds, std::string& text) {
    if (maxWaitInMilliseconds == 0) {
        text = "ZORV_NoWait(0)";
    } else if (maxWaitInMilliseconds == -1) {
        text = "ZORV_InfiniteWait(-1)";
    } else {
        text = std::to_string(maxWaitInMilliseconds);
    }
}

void NativeApiDisplayTexts::GetDisplayText_Move(std::uint8_t mode, std::string& text) {
    NamedValueText(MoveModes, mode, text);
}

void NativeApiDisplayTexts::GetDisplayText_OperatingModes(std::uint32_t modes, std::string& text) {
    std::string names;
    // Composites must match the whole value and go first. Otherwise 0x102 would be split into
    // automatic polling plus end-of-move messages, and 0x3F0004 into a polling mode and six flags.
    if (const NamedValue* composite = Find(CompositeOperatingModes, modes)) {
        names = composite->name;
    } else {
        // Adds exactly one polling name to the still empty string, so the parentheses below are
        // never empty and each flag that follows gets a separator.
        GetDisplayText_StatusFlags(modes, names);
        for (const auto& flag : OperatingModeFlags) {
            // 0x201 becomes "0x201(ZORV_OperatingMode_ManualStatusPolling |
            // ZORV_OperatingMode_DoNotSendEndOfMoveMessages)".
            if (IsOperatingModeRequired(modes, flag.value)) {
                AppendFlagDisplayText(names, std::string(flag.name));
            }
        }
    }
    // The hexadecimal keeps bits that have no name, such as 0x400.
    text = Hexadecimal(modes) + "(" + names + ")";
}

void NativeApiDisplayTexts::GetDisplayText_OrbisenseFeedbackSource(std::uint8_t source, std::string& text) {
    NamedValueText(OrbisenseFeedbackSources, source, text);
}

void NativeApiDisplayTexts::GetDisplayText_Pointer(const void* pointer, std::string& text) {
    // Prints the address itself and never reads through the pointer. Null becomes "NULL" instead
    // of "0x0".
    text = pointer == nullptr ? std::string("NULL") : Hexadecimal(reinterpret_cast<std::uintptr_t>(pointer));
}

void NativeApiDisplayTexts::GetDisplayText_PositionControlMode(std::uint8_t mode, std::string& text) {
    NamedValueText(PositionControlModes, mode, text);
}

void NativeApiDisplayTexts::GetDisplayText_PowerOptions(std::uint8_t options, std::string& text) {
    HexadecimalWithName(PowerOptions, options, text);
    // HexadecimalWithName adds no parentheses for an unknown value, so the decimal takes the
    // name's place: 64 gives "0x40(64)", while 128 gives "0x80(ZORV_PowerOptions_Standby)".
    if (Find(PowerOptions, options) == nullptr) {
        text += "(" + std::to_string(options) + ")";
    }
}

void NativeApiDisplayTexts::GetDisplayText_PZ_OrbisenseModeSetType(std::uint8_t mode, std::string& text) {
    NamedValueText(OrbisenseModeSetTypes, mode, text);
}

void NativeApiDisplayTexts::GetDisplayText_ScaleType(std::uint16_t scaleType, std::string& text) {
    HexadecimalWithName(ScaleTypes, scaleType, text);
}

void NativeApiDisplayTexts::GetDisplayText_SettingStringFormat(std::uint8_t format, std::string& text) {
    NamedValueText(SettingStringFormats, format, text);
}

void NativeApiDisplayTexts::GetDisplayText_SignedDecimal(std::int32_t value, std::string& text) {
    text = std::to_string(value);
}

void NativeApiDisplayTexts::GetDisplayText_SolenoidInterlockMode(std::uint8_t mode, std::string& text) {
    NamedValueText(SolenoidInterlockModes, mode, text);
}

void NativeApiDisplayTexts::GetDisplayText_SolenoidOperatingMode(std::uint8_t mode, std::string& text) {
    NamedValueText(SolenoidOperatingModes, mode, text);
}

void NativeApiDisplayTexts::GetDisplayText_SolenoidState(std::uint8_t state, std::string& text) {
    NamedValueText(SolenoidStates, state, text);
}

// Appends to `text` instead of replacing it, so callers that want the name alone must pass an
// empty string. Bits above the lowest three have no influence.
void NativeApiDisplayTexts::GetDisplayText_StatusFlags(std::uint32_t modes, std::string& text) {
    // Stands when none of the three polling bits is set, which includes a value of zero.
    const char* name = "ZORV_OperatingMode_StatusPushedByController";
    // The lowest set bit wins, so exactly one name is chosen even if several bits are set: 3
    // counts as manual polling.
    if ((modes & 1u) != 0) {
        name = "ZORV_OperatingMode_ManualStatusPolling";
    } else if ((modes & 2u) != 0) {
        name = "ZORV_OperatingMode_AutomaticStatusPolling";
    } else if ((modes & 4u) != 0) {
        name = "ZORV_OperatingMode_DoNotChangeStatusPollingMode";
    }
    AppendFlagDisplayText(text, name);
}

void NativeApiDisplayTexts::GetDisplayText_StatusItemId(std::uint32_t id, std::string& text) {
    // The search uses all 32 bits but the number shown is the low 16. Thus 5 gives
    // "ZORV_StatusItemId_ClockwiseHardLimit(5)", while 0x10005 finds no row and gives "5".
    NamedValueText(StatusItemIds, id, id & 0xFFFFu, text);
}

void NativeApiDisplayTexts::GetDisplayText_StatusMode(std::uint32_t modes, std::string& text) {
    // A fresh string is needed because GetDisplayText_StatusFlags appends; passing `text` would
    // carry the caller's old contents into the name.
    std::string name;
    GetDisplayText_StatusFlags(modes, name);
    // 0 gives "0x0(ZORV_OperatingMode_StatusPushedByController)".
    text = Hexadecimal(modes) + "(" + name + ")";
}

void NativeApiDisplayTexts::GetDisplayText_StopMode(std::uint8_t mode, std::string& text) {
    NamedValueText(StopModes, mode, text);
}

void NativeApiDisplayTexts::GetDisplayText_TesselChannelEnableMode(std::uint16_t mode, std::string& text) {
    NamedValueText(TesselChannelEnableModes, mode, text);
}

void NativeApiDisplayTexts::GetDisplayText_TesselMmiLockState(std::uint8_t state, std::string& text) {
    NamedValueText(TesselMmiLockStates, state, text);
}

void NativeApiDisplayTexts::GetDisplayText_Unit(std::uint16_t unit, std::string& text) {
    HexadecimalWithName(Units, unit, text);
}

void NativeApiDisplayTexts::GetDisplayText_UnsignedDecimal(std::uint32_t value, std::string& text) {
    text = std::to_string(value);
}

// Dumps the raw bytes in memory order without interpreting any field, so the text depends on the
// structure's layout and the machine's byte order.
void NativeApiDisplayTexts::GetDisplayText_Value(const ZORV_Value* value, std::string& text) {
    if (value == nullptr) {
        text = "NULL";
        return;
    }
    static constexpr char Digits[] = "0123456789ABCDEF";
    unsigned char bytes[sizeof(ZORV_Value)];
    std::memcpy(bytes, value, sizeof(bytes));
    // Must come before the loop, which appends and uses an empty string as the sign that no
    // separator is due yet.
    text.clear();
    for (const unsigned char byte : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        // High half first, and always two digits per byte, unlike Hexadecimal: 0x0A gives "0A".
        text += Digits[byte >> 4];
        text += Digits[byte & 0x0F];
    }
}

// Joins with " | ", spaces included, whereas FlagNames uses a bare "|"; the two styles belong to
// different texts.
void NativeApiDisplayTexts::AppendFlagDisplayText(std::string& text, const std::string& flag) {
    if (!text.empty()) {
        text += " | ";
    }
    text += flag;
}

bool NativeApiDisplayTexts::IsOperatingModeRequired(std::uint32_t modes, std::uint32_t flag) {
    // Comparing with `flag`, not with zero, demands every bit of a flag that has several. A flag
    // of zero would count as set in any value.
    return (modes & flag) == flag;
}

}  // namespace Corvelin::MotionControl
