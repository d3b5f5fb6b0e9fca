/*
 * Checks the texts in which NativeApiDisplayTexts shows the arguments of a call: names, numbers,
 * flag lists, pointers and raw values. A table pairs a formatter, bound to its argument by Show,
 * with the exact text wanted, and one loop runs the whole table, so a new case is one more row.
 * The two later tests cover what the table cannot hold: the length of a raw value's text, and a
 * formatter that appends to the string instead of replacing it.
 */
#include "api/nativeapidisplaytexts.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Corvelin::MotionControl {
namespace {

using Texts = NativeApiDisplayTexts;

// One row of the table, filled by position as {what, format, expected}. The argument is already
// bound inside format, so formatters that take different types fit in one vector.
struct DisplayTextCase {
    // Printed when the comparison fails, since the rows share one EXPECT_EQ and its location alone
    // would not tell them apart.
    const char* what;
    std::function<void(std::string&)> format;
    std::string expected;
};

// Value is deduced from the formatter's signature and from the argument, and the two must agree
// exactly. That is why the rows write std::uint8_t{3} and cast nullptr to a pointer type: a bare 3
// is an int and would not compile here.
template <typename Value>
std::function<void(std::string&)> Show(void (*format)(Value, std::string&), Value value) {
    // Captures by copy, because the lambda outlives this call. For a pointer argument just the
    // pointer is copied, so what it points to must live until the row has run.
    return [format, value](std::string& text) { format(value, text); };
}

ZORV_Value IntegerValue(std::int64_t number) {
    ZORV_Value value;
    // Clears the whole object before the integer is set, because the raw text shows its bytes
    // beyond the integer too. Without this they would be indeterminate and the expected zeros
    // could not be relied on.
    std::memset(&value, 0, sizeof(value));
    value.integerValue = number;
    return value;
}

TEST(NativeApiDisplayTextsTest, EveryFormGivesTheTextOfItsTable) {
    // Mode 5 has a name in the expected text. The second element is 0xFFFF, so a formatter that
    // read the wrong element would give a different text.
    static const std::uint16_t triggerConfig[] = {5, 0xFFFF};  // mode first; the rest is not shown
    static const ZORV_Value thousand = IntegerValue(1000);
    // Unnamed bits and values show in the expected texts as follows. Ports 13 is 1 + 4 + 8: ports
    // 1 and 3 are named, and the 8 shows just in (0xD). Status item 0x10033 prints its low 16
    // bits, 0x33 = 51, yet without the name that a plain 51 gets. Status mode 6 is 2 + 4, and the
    // polling name for 2 alone appears. The separator also differs: port, output and category
    // names are joined by a bare bar, operating modes by a bar with spaces.
    const std::vector<DisplayTextCase> cases{
        // Named values, and values without a name.
        {"stop 3", Show(Texts::GetDisplayText_StopMode, std::uint8_t{3}), "3"},
        {"stop 2", Show(Texts::GetDisplayText_StopMode, std::uint8_t{2}), "ZORV_StopMode_Profiled(2)"},
        {"enable state", Show(Texts::GetDisplayText_EnableState, std::uint8_t{2}), "ZORV_Disabled(2)"},
        {"bow 18", Show(Texts::GetDisplayText_BowIndex, std::uint16_t{18}), "ZORV_BowIndex_SCurve18(18)"},
        {"solenoid mode 3", Show(Texts::GetDisplayText_SolenoidOperatingMode, std::uint8_t{3}), "3"},
        {"position control", Show(Texts::GetDisplayText_PositionControlMode, std::uint8_t{4}),
         "ZORV_PositionControlMode_ClosedLoopSmooth(4)"},
        {"move 7", Show(Texts::GetDisplayText_Move, std::uint8_t{7}), "ZORV_MoveMode_JogReverse(7)"},
        {"setting format", Show(Texts::GetDisplayText_SettingStringFormat, std::uint8_t{0}),
         "ZORV_SettingStringFormat_SemiStructured(0)"},
        {"channel enable", Show(Texts::GetDisplayText_TesselChannelEnableMode, std::uint16_t{0}),
         "ZORV_PZIM_TesselChannelEnableMode_None(0)"},
        // Status items: the call line's table, not the header's; low 16 bits.
        {"status item 22", Show(Texts::GetDisplayText_StatusItemId, std::uint32_t{22}), "22"},
        {"status item 51", Show(Texts::GetDisplayText_StatusItemId, std::uint32_t{51}),
         "ZORV_StatusItemId_Position(51)"},
        {"status item 0x10033", Show(Texts::GetDisplayText_StatusItemId, std::uint32_t{0x10033}), "51"},
        // Hexadecimal with name, decimal with name.
        {"unit 15", Show(Texts::GetDisplayText_Unit, std::uint16_t{15}), "0xF"},
        {"unit 22", Show(Texts::GetDisplayText_Unit, std::uint16_t{22}), "0x16(ZORV_Unit_Orbisense)"},
        {"scale 1", Show(Texts::GetDisplayText_ScaleType, std::uint16_t{1}), "0x1(ZORV_ScaleType_Distance)"},
        {"end of move 2", Show(Texts::GetDisplayText_EndOfMoveMessagesMode, std::uint8_t{2}),
         "0x2(ZORV_EndOfMoveMessagesMode_Disabled)"},
        {"log level 1", Show(Texts::GetDisplayText_LogLevel, std::uint16_t{1}), "1"},
        {"log level 3", Show(Texts::GetDisplayText_LogLevel, std::uint16_t{3}), "3(ZORV_LogLevel_Error)"},
        {"power 5", Show(Texts::GetDisplayText_PowerOptions, std::uint8_t{5}), "0x5(5)"},
        {"power 192", Show(Texts::GetDisplayText_PowerOptions, std::uint8_t{192}), "0xC0(ZORV_PowerOptions_On)"},
        // Flags.
        {"av 0", Show(Texts::GetDisplayText_AvModes, std::uint16_t{0}), "0x0"},
        {"av 4", Show(Texts::GetDisplayText_AvModes, std::uint16_t{4}), "0x4"},
        {"av 11", Show(Texts::GetDisplayText_AvModes, std::uint16_t{11}),
         "0xB(ZORV_AvMode_LedMode_Identify|ZORV_AvMode_LedMode_LimitSwitch|ZORV_AvMode_LedMode_Moving)"},
        {"ports 0", Show(Texts::GetDisplayText_AuxIoPortNumbers, std::uint16_t{0}), "ZORV_AuxIoPortNumber_None(0x0)"},
        {"ports 8", Show(Texts::GetDisplayText_AuxIoPortNumbers, std::uint16_t{8}), "0x8"},
        {"ports 3", Show(Texts::GetDisplayText_AuxIoPortNumbers, std::uint16_t{3}),
         "ZORV_AuxIoPortNumber_Port1|ZORV_AuxIoPortNumber_Port2(0x3)"},
        {"ports 13", Show(Texts::GetDisplayText_AuxIoPortNumbers, std::uint16_t{13}),
         "ZORV_AuxIoPortNumber_Port1|ZORV_AuxIoPortNumber_Port3(0xD)"},
        {"outputs 0", Show(Texts::GetDisplayText_DigitalOutput, std::uint8_t{0}), "0x0(ZORV_DigitalOutput_None)"},
        {"outputs 15", Show(Texts::GetDisplayText_DigitalOutput, std::uint8_t{15}), "0xF(ZORV_DigitalOutput_All)"},
        {"outputs 5", Show(Texts::GetDisplayText_DigitalOutput, std::uint8_t{5}),
         "0x5(ZORV_DigitalOutput_1|ZORV_DigitalOutput_3)"},
        {"categories 9", Show(Texts::GetDisplayText_LogCategoryFilter, std::uint32_t{9}),
         "0x9(ZORV_LogCategoryFilter_User|ZORV_LogCategoryFilter_NativeApi)"},
        {"categories all", Show(Texts::GetDisplayText_LogCategoryFilter, std::uint32_t{0xFFFFFFFF}),
         "0xFFFFFFFF(ZORV_LogCategoryFilter_All)"},
        // Operating and status modes: the polling mode is named once.
        {"modes 0x100", Show(Texts::GetDisplayText_OperatingModes, std::uint32_t{0x100}),
         "0x100(ZORV_OperatingMode_Default)"},
        {"modes 0x102", Show(Texts::GetDisplayText_OperatingModes, std::uint32_t{0x102}),
         "0x102(ZORV_OperatingMode_Brennic)"},
        {"modes expert", Show(Texts::GetDisplayText_OperatingModes, std::uint32_t{0x3F0004}),
         "0x3F0004(ZORV_OperatingMode_Expert)"},
        {"modes 0", Show(Texts::GetDisplayText_OperatingModes, std::uint32_t{0}),
         "0x0(ZORV_OperatingMode_StatusPushedByController)"},
        {"modes 0x20002", Show(Texts::GetDisplayText_OperatingModes, std::uint32_t{0x20002}),
         "0x20002(ZORV_OperatingMode_AutomaticStatusPolling | "
         "ZORV_OperatingMode_DoNotSendDisconnectOnFinalClose)"},
        {"modes 0x301", Show(Texts::GetDisplayText_OperatingModes, std::uint32_t{0x301}),
         "0x301(ZORV_OperatingMode_ManualStatusPolling | ZORV_OperatingMode_SendEndOfMoveMessages | "
         "ZORV_OperatingMode_DoNotSendEndOfMoveMessages)"},
        {"status mode 2", Show(Texts::GetDisplayText_StatusMode, std::uint32_t{2}),
         "0x2(ZORV_OperatingMode_AutomaticStatusPolling)"},
        {"status mode 6", Show(Texts::GetDisplayText_StatusMode, std::uint32_t{6}),
         "0x6(ZORV_OperatingMode_AutomaticStatusPolling)"},
        // Other arguments.
        {"wait 0", Show(Texts::GetDisplayText_MaxWait, std::int64_t{0}), "ZORV_NoWait(0)"},
        {"wait -1", Show(Texts::GetDisplayText_MaxWait, std::int64_t{-1}), "ZORV_InfiniteWait(-1)"},
        {"wait 5000", Show(Texts::GetDisplayText_MaxWait, std::int64_t{5000}), "5000"},
        {"wait -2", Show(Texts::GetDisplayText_MaxWait, std::int64_t{-2}), "-2"},
        {"handle", Show(Texts::GetDisplayText_DeviceHandle, std::uint32_t{0x1A2B}), "0x1A2B"},
        {"handle 0", Show(Texts::GetDisplayText_DeviceHandle, std::uint32_t{0}), "0x0"},
        {"null text", Show(Texts::GetDisplayText_CString, static_cast<const char*>(nullptr)), "NULL"},
        {"empty text", Show(Texts::GetDisplayText_CString, ""), "\"\""},
        {"text", Show(Texts::GetDisplayText_CString, "a \"b\""), "\"a \"b\"\""},
        {"null pointer", Show(Texts::GetDisplayText_Pointer, static_cast<const void*>(nullptr)), "NULL"},
        {"pointer", Show(Texts::GetDisplayText_Pointer, reinterpret_cast<const void*>(0xBEEF0)), "0xBEEF0"},
        {"null value", Show(Texts::GetDisplayText_Value, static_cast<const ZORV_Value*>(nullptr)), "NULL"},
        {"value 1000", Show(Texts::GetDisplayText_Value, &thousand),
         "E8 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"trigger config", Show(Texts::GetDisplayText_ExternalTriggerConfig, static_cast<const void*>(triggerConfig)),
         "ZORV_PZIM_ExternalTriggerMode_AbsoluteMoveWithRisingTriggerEdge(5)"},
        {"null trigger config",
         Show(Texts::GetDisplayText_ExternalTriggerConfig, static_cast<const void*>(nullptr)), "NULL"},
    };
    for (const auto& testCase : cases) {
        // Starts from a non-empty string, so a formatter that appended, or left the text alone for
        // some value, would fail its row.
        std::string text = "left over";
        testCase.format(text);
        EXPECT_EQ(text, testCase.expected) << testCase.what;
    }
}

TEST(NativeApiDisplayTextsTest, AValueTakesSeventyOneCharacters) {
    const ZORV_Value thousand = IntegerValue(1000);
    std::string text;
    Texts::GetDisplayText_Value(&thousand, text);
    // 24 bytes give two digits each and 23 spaces between them: 48 + 23 = 71.
    EXPECT_EQ(text.size(), 71u);
}

TEST(NativeApiDisplayTextsTest, StatusFlagsAppendWithABarOnlyAfterText) {
    std::string text;
    // The string is empty here, so no bar comes first. The next call gets the same string, now
    // holding a name, and must add the bar and the second name behind it; clearing the string in
    // between would defeat the test.
    Texts::GetDisplayText_StatusFlags(1, text);
    EXPECT_EQ(text, "ZORV_OperatingMode_ManualStatusPolling");
    Texts::GetDisplayText_StatusFlags(4, text);
    EXPECT_EQ(text, "ZORV_OperatingMode_ManualStatusPolling | ZORV_OperatingMode_DoNotChangeStatusPollingMode");
    // Both calls pass the same first argument, so the second one decides the answer: true with 0,
    // false with 0x20004, which shares the bit 0x20000 with 0x20002.
    EXPECT_TRUE(Texts::IsOperatingModeRequired(0x20002, 0));
    EXPECT_FALSE(Texts::IsOperatingModeRequired(0x20002, 0x20004));
}

}  // namespace
}  // namespace Corvelin::MotionControl
