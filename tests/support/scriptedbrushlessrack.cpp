#include "support/scriptedbrushlessrack.h"

#include <cstddef>

#include "zorv_qv_native_drive.h"
#include "zorv_qv_native_io.h"

namespace Corvelin::MotionControl::Testing {

namespace {

constexpr std::uint8_t BrushlessRackMotherboard = 0x11;

// A main-unit reply (no channel word) of `messageId` carrying `data`.
Bytes BrushlessRackReply(std::uint16_t messageId, const Bytes& data) {
    Bytes bytes{std::byte(messageId & 0xFF), std::byte(messageId >> 8), std::byte(data.size() & 0xFF),
                std::byte(data.size() >> 8), std::byte{0x81}, std::byte{BrushlessRackMotherboard}};
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// The 16-bit index the request carries in its second parameter byte,
// followed by `recordLength` zero bytes.
Bytes IndexedZeros(const Bytes& request, std::size_t recordLength) {
    Bytes data{request[3], std::byte{0}};
    data.resize(2 + recordLength, std::byte{0});
    return data;
}

}  // namespace

HardwareInfoFields BrushlessRackFields(const char* model, std::uint16_t bays) {
    HardwareInfoFields fields;
    fields.serialNumber = 103000001;
    fields.model = model;
    fields.hardwareVersion = 1;
    fields.firmwareMajor = 1;
    fields.firmwareInterim = 1;
    fields.firmwareMinor = 12;
    fields.channels = bays;
    return fields;
}

void ScriptBrushlessRack(ScriptedController& controller, const HardwareInfoFields& fields) {
    const std::uint8_t address = controller.GetAddress();
    controller.Allow(HeaderRequest(0x0005, address)).Reply(HardwareInfoReply(address, fields));
    controller.Allow(HeaderRequest(0x0002, address));
    // Analog monitors, auxiliary ports, I/O ports: the index comes back
    // before a zero record.
    controller.Allow("70 02 00 ?? 11 01").ReplyWith([](const Bytes& request) {
        return BrushlessRackReply(0x0271, IndexedZeros(request, 12));
    });
    controller.Allow("67 02 00 ?? 11 01").ReplyWith([](const Bytes& request) {
        return BrushlessRackReply(0x0268, IndexedZeros(request, 4));
    });
    controller.Allow("64 02 00 ?? 11 01").ReplyWith([](const Bytes& request) {
        return BrushlessRackReply(0x0265, IndexedZeros(request, 4));
    });
    controller.Allow("44 05 00 00 11 01").Reply(BrushlessRackReply(0x0545, Bytes(28, std::byte{0})));
    // Every bay asked is occupied.
    controller.Allow("60 00 ?? 00 11 01").ReplyWith([](const Bytes& request) {
        return Bytes{std::byte{0x61}, std::byte{0x00}, request[2], std::byte{ZORV_RackBayOccupiedState_Occupied},
                     std::byte{0x01}, std::byte{BrushlessRackMotherboard}};
    });
    // Identify, of the unit or a bay.
    controller.Allow("23 02 ?? 00 11 01");
}

ScriptedProductTable BrushlessRackBayTable(std::uint8_t bay, const Bytes& stageAxis) {
    ScriptedProductTable table;
    table.hardware.serialNumber = 104000000U + bay;
    table.hardware.model = "WENDRC";
    table.hardware.hardwareVersion = 1;
    table.hardware.firmwareMajor = 1;
    table.hardware.firmwareInterim = 1;
    table.hardware.firmwareMinor = 7;
    // Current loop (normal and settled, the scenario in the request),
    // general move, home, position-trigger enable state (a header value),
    // I/O trigger, jog, joystick, knob, limit switches, motor output,
    // absolute move, relative move, position loop (three scenarios),
    // profile mode, stage axis, track and settle, velocity.
    constexpr std::uint16_t StageAxisRequest = 0x04F1;
    // The current-loop reply names its scenario in the word after the
    // gains.
    const auto currentLoop = [](std::uint8_t scenario) {
        Bytes record(16, std::byte{0});
        record[12] = std::byte{scenario};
        return ScriptedParameterReply{0x04D5, 16, scenario, false, record};
    };
    // The position-loop reply names its scenario after the record.
    const auto positionLoop = [](std::uint8_t scenario) {
        Bytes record(26, std::byte{0});
        record[22] = std::byte{scenario};
        return ScriptedParameterReply{0x04D8, 26, scenario, false, record};
    };
    table.parameters = {currentLoop(1),
                        currentLoop(2),
                        {0x043B, 4},
                        {0x0441, 12},
                        {0x0273, 0, 0, true},
                        {0x0261, static_cast<std::uint16_t>(sizeof(ZORV_IoTriggerParams))},
                        {0x0417, 20},
                        {0x04E7, 18},
                        {0x0547, static_cast<std::uint16_t>(sizeof(ZORV_LcdMoveParams))},
                        {0x0424, 14},
                        {0x04DB, 12},
                        {0x0451, 4},
                        {0x0446, 4},
                        positionLoop(1),
                        positionLoop(2),
                        positionLoop(3),
                        {0x04E4, 10},
                        {StageAxisRequest, 72},
                        {0x04E1, 10},
                        {0x0414, 12}};
    if (!stageAxis.empty()) {
        for (ScriptedParameterReply& reply : table.parameters) {
            if (reply.requestId == StageAxisRequest) {
                reply.record = stageAxis;
            }
        }
    }
    return table;
}

}  // namespace Corvelin::MotionControl::Testing
