#include "support/scriptedgantr.h"

namespace Corvelin::MotionControl::Testing {

namespace {

ScriptedProductTable GantrTable(std::uint32_t serialNumber, std::uint16_t hardwareVersion, std::uint8_t major,
                                std::uint8_t minor, std::uint16_t stageId) {
    ScriptedProductTable table;
    table.hardware.serialNumber = serialNumber;
    table.hardware.model = "GANTRB";
    table.hardware.hardwareVersion = hardwareVersion;
    table.hardware.firmwareMajor = major;
    table.hardware.firmwareInterim = 0;
    table.hardware.firmwareMinor = minor;
    table.hardware.modificationState = stageId;
    // Bow index, general move, home, jog, I/O trigger, panel lock, panel,
    // position trigger, limit switches, absolute move, relative move, power,
    // velocity.
    table.parameters = {{0x04F5, 2},  {0x043B, 4},  {0x0441, 12},         {0x0417, 20}, {0x0524, 20},
                        {0x0251, 0, 0, true},       {0x0521, 34},         {0x0527, 44}, {0x0424, 14},
                        {0x0451, 4},  {0x0446, 4},  {0x0427, 4},          {0x0414, 12}};
    // The stepper status request, taken without an answer.
    table.taken.push_back(0x0480);
    return table;
}

}  // namespace

ScriptedProductTable GantrBTable(std::uint16_t stageId) { return GantrTable(26000001, 4, 2, 8, stageId); }

ScriptedProductTable GantrATable(std::uint16_t stageId) { return GantrTable(26000002, 3, 1, 16, stageId); }

}  // namespace Corvelin::MotionControl::Testing
