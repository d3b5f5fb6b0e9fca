#include "support/scriptedambrel.h"

namespace Corvelin::MotionControl::Testing {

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

}  // namespace Corvelin::MotionControl::Testing
