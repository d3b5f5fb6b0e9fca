/*
 * Fills the tables for the two compact piezo controllers: identity, the parameter requests
 * answered with a record or header value, and the messages taken without an answer. Each call
 * returns a fresh table, so a test can change its copy before scripting a controller with it.
 */
#include "support/scriptedcompactpiezo.h"

namespace Corvelin::MotionControl::Testing {

ScriptedProductTable CaskeATable() {
    ScriptedProductTable table;
    table.hardware.serialNumber = 29000001;
    table.hardware.model = "CASKEA";
    table.hardware.firmwareMajor = 1;
    table.hardware.firmwareInterim = 0;
    table.hardware.firmwareMinor = 17;
    table.parameters = {{.requestId = 0x0704, .recordLength = 28}};
    table.taken = {0x0011, 0x0012, 0x0662};
    return table;
}

ScriptedProductTable PreweATable() {
    ScriptedProductTable table;
    table.hardware.serialNumber = 113000001;
    table.hardware.model = "PREWEA";
    table.hardware.firmwareMajor = 1;
    table.hardware.firmwareInterim = 1;
    table.hardware.firmwareMinor = 8;
    table.hardware.deviceDependentData = {'Y', 'E', 'S', 'S', 'I', 'A'};
    // The 16-bit value 0x0096 = 150 stands at bytes 0 and 6 of the first record. The 0x0251 reply
    // has no record, as its value sits in the header.
    table.parameters = {
        {.requestId = 0x08F4, .recordLength = 12, .record = Hex("96 00 00 00 00 00 96 00 00 00 00 00")},
        {.requestId = 0x0251, .headerValue = true},
        {.requestId = 0x08F1, .recordLength = 32},
        {.requestId = 0x07FD, .recordLength = 30},
        {.requestId = 0x0650, .recordLength = 2, .record = Hex("C8 00")},
        {.requestId = 0x0653, .recordLength = 2},
        {.requestId = 0x0704, .recordLength = 28},
        {.requestId = 0x0656, .recordLength = 4},
    };
    table.taken = {0x0011, 0x0012, 0x0662};
    return table;
}

}  // namespace Corvelin::MotionControl::Testing
