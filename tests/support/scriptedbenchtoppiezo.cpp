/*
 * Builds the product tables and rack script that let tests talk to benchtop piezo units. One
 * helper fills the identity, with firmware 3.2.4 throughout, and another adds the parameter
 * replies, so the bay and the single-channel unit differ only in serial number and model. The rack
 * has no product table: its exchanges are added straight to a controller as Allow steps, which may
 * match any number of times, in any order, or not at all.
 */
#include "support/scriptedbenchtoppiezo.h"

#include <cstddef>
#include <string>

#include "support/hardwareinforeply.h"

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
    // Records are little-endian: EE 02 00 00 is 0x02EE = 750, and C8 00 is 0x00C8 = 200. Entries
    // without a record are answered with zeros.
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

void ScriptYarriXRack(ScriptedController& controller, std::uint16_t channels) {
    const std::uint8_t address = controller.GetAddress();
    controller.Allow(HeaderRequest(0x0005, address)).Reply(HardwareInfoReply(address, YarriXRackFields(channels)));
    // The bay travels in byte 2 of the request and comes back there. Byte 3 of the reply is the
    // occupied state, and bytes 4 and 5 are destination 0x01 and the rack as source.
    for (std::uint8_t bay = 0; bay < 3; ++bay) {
        Bytes request = HeaderRequest(0x0060, address);
        request[2] = std::byte{bay};
        Bytes reply = HeaderRequest(0x0061, 0x01);
        reply[2] = std::byte{bay};
        reply[3] = std::byte{1};
        reply[5] = std::byte{address};
        controller.Allow(request).Reply(reply);
    }
    for (std::uint8_t bay = 0; bay <= 3; ++bay) {
        Bytes identify = HeaderRequest(0x0223, address);
        identify[2] = std::byte{bay};
        controller.Allow(identify);
    }
    Bytes digitalOutputs = HeaderRequest(0x0229, address);
    // The pattern has no wildcard, so only a request with 0x11 in byte 3 is taken; another value
    // is recorded as unexpected.
    digitalOutputs[3] = std::byte{0x11};
    controller.Allow(digitalOutputs);
    controller.Allow(HeaderRequest(0x0002, address));
}

}  // namespace Corvelin::MotionControl::Testing
