#pragma once

#include <cstdint>
#include <string>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl {

// The display texts of the C interface's arguments, as call lines show them
// (NativeApi derives from this class, so every formatter is reached as
// NativeApi::GetDisplayText_...). Each replaces `text` with the value's text
// (GetDisplayText_StatusFlags appends to it); each takes the value at the
// width the C interface passes it, so it serves records and enumerations of
// every family.
//
// Number forms: decimal; hexadecimal is "0x" and upper-case digits without
// leading zeros. Enumeration forms: "Name(decimal)", "0xHEX(Name)",
// "decimal(Name)", "0xHEX(Flag|Flag)" and "Flag|Flag(0xHEX)"; a value
// without a name is its bare number. Flags are listed in increasing order.
//
// Stateless: any thread, never blocks, never logs. Allocation failure
// throws std::bad_alloc, which the export frame turns into 9.
class NativeApiDisplayTexts {
public:
    static void GetDisplayText_AuxIoPortMode(std::uint16_t mode, std::string& text);
    static void GetDisplayText_AuxIoPortNumbers(std::uint16_t ports, std::string& text);
    static void GetDisplayText_AvModes(std::uint16_t modes, std::string& text);
    // A bit set passed as a plain number: its hexadecimal alone.
    static void GetDisplayText_BitSet(std::uint32_t bits, std::string& text);
    static void GetDisplayText_BowIndex(std::uint16_t bowIndex, std::string& text);
    static void GetDisplayText_CurrentLoopScenario(std::uint16_t scenario, std::string& text);
    // "NULL", or the text in double quotes, unchanged (bounded: BoundedAndQuoted).
    static void GetDisplayText_CString(const char* value, std::string& text);
    // The decimal, for counts, lengths, indices and positions.
    static void GetDisplayText_Decimal(std::int64_t value, std::string& text);
    static void GetDisplayText_DeviceHandle(std::uint32_t handle, std::string& text);
    static void GetDisplayText_DigitalOutput(std::uint8_t outputs, std::string& text);
    static void GetDisplayText_EnableState(std::uint8_t state, std::string& text);
    static void GetDisplayText_EndOfMoveMessagesMode(std::uint8_t mode, std::string& text);
    // The record's first field, its 16-bit trigger mode, as a named value
    // (the rest of the record is not shown); "NULL" for a null record.
    static void GetDisplayText_ExternalTriggerConfig(const void* config, std::string& text);
    // Fixed-point with six digits after the point ("1.500000"), the same in
    // every locale the application may have set.
    static void GetDisplayText_FixedPoint(double value, std::string& text);
    static void GetDisplayText_IoPositionTriggerEnableState(std::uint8_t state, std::string& text);
    static void GetDisplayText_LogCategoryFilter(std::uint32_t filter, std::string& text);
    static void GetDisplayText_LogLevel(std::uint16_t level, std::string& text);
    // ZORV_NoWait(0), ZORV_InfiniteWait(-1), or the decimal.
    static void GetDisplayText_MaxWait(std::int64_t maxWaitInMilliseconds, std::string& text);
    static void GetDisplayText_Move(std::uint8_t mode, std::string& text);
    // The hexadecimal and, in parentheses, the name of a composite value, or
    // the status-polling name followed by the flags of 0x100 and above,
    // joined by " | ".
    static void GetDisplayText_OperatingModes(std::uint32_t modes, std::string& text);
    static void GetDisplayText_OrbisenseFeedbackSource(std::uint8_t source, std::string& text);
    // "NULL", or the address in hexadecimal.
    static void GetDisplayText_Pointer(const void* pointer, std::string& text);
    static void GetDisplayText_PositionControlMode(std::uint8_t mode, std::string& text);
    // A value without a name prints its hexadecimal, then its decimal in
    // parentheses.
    static void GetDisplayText_PowerOptions(std::uint8_t options, std::string& text);
    static void GetDisplayText_PZ_OrbisenseModeSetType(std::uint8_t mode, std::string& text);
    static void GetDisplayText_ScaleType(std::uint16_t scaleType, std::string& text);
    static void GetDisplayText_SettingStringFormat(std::uint8_t format, std::string& text);
    // A plain signed number (a count), in decimal.
    static void GetDisplayText_SignedDecimal(std::int32_t value, std::string& text);
    static void GetDisplayText_SolenoidInterlockMode(std::uint8_t mode, std::string& text);
    static void GetDisplayText_SolenoidOperatingMode(std::uint8_t mode, std::string& text);
    static void GetDisplayText_SolenoidState(std::uint8_t state, std::string& text);
    // Appends the one status-polling name of `modes` (with " | " before it
    // when `text` is not empty).
    static void GetDisplayText_StatusFlags(std::uint32_t modes, std::string& text);
    // Looked up by the whole value, printed by its low 16 bits.
    static void GetDisplayText_StatusItemId(std::uint32_t id, std::string& text);
    static void GetDisplayText_StatusMode(std::uint32_t modes, std::string& text);
    static void GetDisplayText_StopMode(std::uint8_t mode, std::string& text);
    static void GetDisplayText_TesselChannelEnableMode(std::uint16_t mode, std::string& text);
    static void GetDisplayText_TesselMmiLockState(std::uint8_t state, std::string& text);
    static void GetDisplayText_Unit(std::uint16_t unit, std::string& text);
    // A plain unsigned number (a selector), in decimal.
    static void GetDisplayText_UnsignedDecimal(std::uint32_t value, std::string& text);
    // "NULL", or all 24 bytes as two-digit upper-case hexadecimal separated
    // by blanks, whatever the value's type.
    static void GetDisplayText_Value(const ZORV_Value* value, std::string& text);

    // Appends " | " when `text` is not empty, then `flag`.
    static void AppendFlagDisplayText(std::string& text, const std::string& flag);
    // Every bit of `flag` is set in `modes` (always true for 0).
    static bool IsOperatingModeRequired(std::uint32_t modes, std::uint32_t flag);

    // "0x" and the upper-case hexadecimal digits of `value`.
    static std::string Hexadecimal(std::uint64_t value);
};

}  // namespace Corvelin::MotionControl
