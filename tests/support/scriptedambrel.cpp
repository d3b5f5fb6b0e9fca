#include "support/scriptedambrel.h"

namespace Corvelin::MotionControl::Testing {

namespace {

void AppendAmbrelLittleEndian(Bytes& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.push_back(std::byte(static_cast<std::uint8_t>(value >> (8 * i))));
    }
}

}  // namespace

ScriptedProductTable AmbrelTable(const std::string& model, std::uint16_t hardwareVersion,
                                 std::uint32_t serialNumber) {
    ScriptedProductTable table;
    table.hardware.serialNumber = serialNumber;
    table.hardware.model = model;
    table.hardware.hardwareVersion = hardwareVersion;
    table.hardware.firmwareMajor = 1;
    table.hardware.firmwareInterim = 0;
    table.hardware.firmwareMinor = 3;
    // Buttons, general move, home, jog, limit switches, absolute move,
    // relative move, knob, velocity.
    table.parameters = {{0x04B7, 14}, {0x043B, 4}, {0x0441, 12}, {0x0417, 20}, {0x0424, 14},
                        {0x0451, 4},  {0x0446, 4}, {0x04B1, 24}, {0x0414, 12}};
    // Status updates start and stop, and the stepper status request (the
    // status arrives as a push when a test sends one).
    table.taken = {0x0011, 0x0012, 0x0480};
    return table;
}

Bytes StepperStatusPush(std::uint8_t source, std::int32_t position, std::int32_t encoderCount,
                        std::uint32_t statusBits) {
    Bytes bytes;
    AppendAmbrelLittleEndian(bytes, 0x0481, 2);
    AppendAmbrelLittleEndian(bytes, 14, 2);
    bytes.push_back(std::byte{0x81});
    bytes.push_back(std::byte{source});
    AppendAmbrelLittleEndian(bytes, 1, 2);
    AppendAmbrelLittleEndian(bytes, static_cast<std::uint32_t>(position), 4);
    AppendAmbrelLittleEndian(bytes, static_cast<std::uint32_t>(encoderCount), 4);
    AppendAmbrelLittleEndian(bytes, statusBits, 4);
    return bytes;
}

}  // namespace Corvelin::MotionControl::Testing
