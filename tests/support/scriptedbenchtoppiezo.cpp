#include "support/scriptedbenchtoppiezo.h"

#include <string>

namespace Corvelin::MotionControl::Testing {

namespace {

HardwareInfoFields BenchtopPiezoFields(std::uint32_t serialNumber, const char* model) {
    HardwareInfoFields fields;
    fields.serialNumber = serialNumber;
    fields.model = model;
    fields.firmwareMajor = 3;
    fields.firmwareInterim = 2;
    fields.firmwareMinor = 4;
    return fields;
}

ScriptedProductTable BenchtopPiezoTable(std::uint32_t serialNumber, const char* model) {
    ScriptedProductTable table;
    table.hardware = BenchtopPiezoFields(serialNumber, model);
    table.parameters = {
        {.requestId = 0x0681, .recordLength = 4, .record = Hex("EE 02 00 00")},
        {.requestId = 0x0650, .recordLength = 2, .record = Hex("C8 00")},
        {.requestId = 0x0653, .recordLength = 2},
        {.requestId = 0x0656, .recordLength = 4},
        {.requestId = 0x0684, .recordLength = 4},
    };
    // Status updates on and off, and the acknowledgement of a pushed status.
    table.taken = {0x0011, 0x0012, 0x0662};
    return table;
}

}  // namespace

ScriptedProductTable YarriXBayTable(std::uint32_t serialNumber) { return BenchtopPiezoTable(serialNumber, "YARRIX"); }

ScriptedProductTable YarriATable() { return BenchtopPiezoTable(41000001, "YARRIA"); }

HardwareInfoFields YarriXRackFields(std::uint16_t channels) {
    HardwareInfoFields fields = BenchtopPiezoFields(71000001, "YARRIX");
    fields.channels = channels;
    return fields;
}

}  // namespace Corvelin::MotionControl::Testing
