/*
 * Builds the scripted replies of a stepper channel and of the rack that holds such channels. For a
 * channel, a script structure becomes a product table of hardware fields and parameter replies,
 * which ScriptProduct turns into controller steps after the channel's own header messages have
 * been allowed. The rack needs no table: it answers the hardware probe and then a fixed set of bay
 * requests. Status packets come from one builder, used for the answer to a status request and
 * available to tests for unsolicited ones.
 */
#include "support/scriptedstepper.h"

#include <cstddef>

#include "zorv_qv_native_drive.h"
#include "zorv_qv_native_io.h"
#include "zorv_qv_native_motion.h"
#include "support/hardwareinforeply.h"

namespace Corvelin::MotionControl::Testing {

namespace {

// Appends the low `count` bytes of `value`, lowest first: 0x0481 with a count of 2 gives 81 04.
// `count` must not exceed 4, since a shift by 32 or more is undefined for a 32-bit value.
void AppendStepperWord(Bytes& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.push_back(std::byte(static_cast<std::uint8_t>(value >> (8 * i))));
    }
}

// Takes a reply's length from the native structure, so the script follows that structure's size,
// including any padding the compiler gives it.
template <typename Record>
constexpr std::uint16_t StepperRecordLength() {
    return static_cast<std::uint16_t>(sizeof(Record));
}

}  // namespace

ScriptedProductTable StepperChannelTable(const StepperChannelScript& script) {
    ScriptedProductTable table;
    table.hardware.serialNumber = script.serialNumber;
    table.hardware.model = "STEPPER";
    table.hardware.hardwareVersion = script.hardwareVersion;
    table.hardware.firmwareMajor = script.firmwareMajor;
    table.hardware.firmwareInterim = script.firmwareInterim;
    table.hardware.firmwareMinor = script.firmwareMinor;
    table.parameters = {{0x04F5, StepperRecordLength<ZORV_BowIndex>()},
                        {0x043B, StepperRecordLength<ZORV_GeneralMoveParams>()},
                        {0x0441, StepperRecordLength<ZORV_HomeParams>()},
                        {0x0417, StepperRecordLength<ZORV_JogParams>()}};
    // Added before the remaining rows are appended, so the joystick keeps its place between the
    // jog and stepper loop parameters.
    if (script.joystick) {
        table.parameters.push_back({0x04E7, StepperRecordLength<ZORV_JoystickParams>()});
    }
    // Rows that give a record send those bytes, and the record must be as long as the length
    // beside it. In the limit switch row, 01 00 01 00 are the two hard limit modes, A0 86 01 00 is
    // 100000 and the next four bytes are the lower limit 0.
    const ScriptedParameterReply rest[] = {
        {0x052A, StepperRecordLength<ZORV_StepperLoopParams>()},
        // Both hard limits switch on contact, soft limits 0 to 100000
        // ignored: a record every limits setting takes back.
        {0x0424, StepperRecordLength<ZORV_LimitSwitchParams>(), 0, false,
         Hex("01 00 01 00 A0 86 01 00 00 00 00 00 01 00")},
        {0x0451, StepperRecordLength<ZORV_MoveAbsoluteParams>()},
        {0x0446, StepperRecordLength<ZORV_MoveRelativeParams>()},
        // Resting at 10 %, moving at 30 %.
        {0x0427, StepperRecordLength<ZORV_PowerParams>(), 0, false, Hex("0A 00 1E 00")},
        {0x0501, 0, 0, true},
        {0x0414, StepperRecordLength<ZORV_VelocityParams>()},
        // Not asked on connect, but answered when asked, as the channel's
        // published profile-mode getter expects.
        {0x04E4, StepperRecordLength<ZORV_ProfileModeParams>()},
    };
    table.parameters.insert(table.parameters.end(), std::begin(rest), std::end(rest));
    // Status updates start and stop.
    table.taken = {0x0011, 0x0012};
    return table;
}

void ScriptStepperChannel(ScriptedController& controller, const StepperChannelScript& script) {
    const std::uint8_t address = controller.GetAddress();
    // No flash programming names the channel's own address.
    Bytes noFlash = HeaderRequest(0x0018, address);
    // Byte 2 normally holds a channel or a zero; this message repeats the destination there, so
    // the plain header would not describe it.
    noFlash[2] = std::byte{address};
    controller.Allow(noFlash);
    // Yes flash programming, after every status (no channel).
    controller.Allow(HeaderRequest(0x0017, address));
    Bytes statusRequest = HeaderRequest(0x0480, address);
    statusRequest[2] = std::byte{1};
    // The answer has the same bytes as an unsolicited status, with position, encoder count and
    // status bits all 0.
    controller.Allow(statusRequest).Reply(StepperStatusPush(address, 0, 0, 0));
    ScriptProduct(controller, StepperChannelTable(script));
}

void ScriptStepperRack(ScriptedController& controller, std::uint32_t serialNumber, std::uint16_t channels) {
    const std::uint8_t address = controller.GetAddress();
    HardwareInfoFields fields;
    fields.serialNumber = serialNumber;
    fields.model = "RACK";
    fields.hardwareVersion = 1;
    fields.firmwareMajor = 2;
    fields.firmwareInterim = 3;
    fields.firmwareMinor = 4;
    fields.channels = channels;
    AnswerTheProbe(controller, fields);
    // All twelve bays are answered as occupied, whatever `channels` says; that count only goes
    // into the hardware information. Bays are numbered from 0 on the wire, so the last is 11.
    for (std::uint8_t bay = 0; bay < 12; ++bay) {
        Bytes request = HeaderRequest(0x0060, address);
        request[2] = std::byte{bay};
        // The request helper is reused for a packet going the other way: 0x01 makes the host the
        // destination, and byte 5 is then overwritten so that the rack is the source. Byte 2
        // echoes the bay and byte 3 set to 1 means occupied.
        Bytes reply = HeaderRequest(0x0061, 0x01);
        reply[2] = std::byte{bay};
        reply[3] = std::byte{1};
        reply[5] = std::byte{address};
        controller.Allow(request).Reply(reply);
        Bytes identify = HeaderRequest(0x0223, address);
        identify[2] = std::byte{bay};
        controller.Allow(identify);
    }
}

// The packet is 20 bytes: a six-byte header, then the channel word and three 32-bit values. A
// negative position or count goes out in two's complement, so -1 becomes FF FF FF FF.
Bytes StepperStatusPush(std::uint8_t source, std::int32_t position, std::int32_t encoderCount,
                        std::uint32_t statusBits) {
    Bytes bytes;
    AppendStepperWord(bytes, 0x0481, 2);
    // The data length, 2 + 4 + 4 + 4, is written by hand and must change with the fields appended
    // below.
    AppendStepperWord(bytes, 14, 2);
    bytes.push_back(std::byte{0x81});
    bytes.push_back(std::byte{source});
    AppendStepperWord(bytes, 1, 2);
    AppendStepperWord(bytes, static_cast<std::uint32_t>(position), 4);
    AppendStepperWord(bytes, static_cast<std::uint32_t>(encoderCount), 4);
    AppendStepperWord(bytes, statusBits, 4);
    return bytes;
}

}  // namespace Corvelin::MotionControl::Testing
