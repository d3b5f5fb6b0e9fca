#include "support/scriptedwybx.h"

#include <cstddef>

namespace Corvelin::MotionControl::Testing {

namespace {

constexpr std::uint16_t WybXStageAxisRequest = 0x04F1;
constexpr std::uint16_t WybXPositionLoopRequest = 0x04D8;

void AppendWybXLittleEndian(Bytes& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.push_back(std::byte(static_cast<std::uint8_t>(value >> (8 * i))));
    }
}

// A long reply from `source` to the host: header, then `data`.
Bytes WybXLongReply(std::uint16_t messageId, std::uint8_t source, const Bytes& data) {
    Bytes bytes;
    AppendWybXLittleEndian(bytes, messageId, 2);
    AppendWybXLittleEndian(bytes, static_cast<std::uint32_t>(data.size()), 2);
    bytes.push_back(std::byte{0x81});
    bytes.push_back(std::byte{source});
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// A position-loop record of `scenario`: the 22 record bytes (one servo
// cycle, the least the setting takes), the scenario word after them and two
// bytes of padding.
Bytes WybXPositionLoopRecord(std::uint16_t scenario) {
    Bytes record(22, std::byte{0});
    record[10] = std::byte{1};
    AppendWybXLittleEndian(record, scenario, 2);
    AppendWybXLittleEndian(record, 0, 2);
    return record;
}

// An I/O trigger record with a trigger-out pulse of 1 (the least the setting
// takes).
Bytes WybXIoTriggerRecord() {
    Bytes record(50, std::byte{0});
    record[34] = std::byte{1};
    return record;
}

}  // namespace

HardwareInfoFields WybXMainUnitFields(const char* model, std::uint16_t channels) {
    HardwareInfoFields fields;
    fields.serialNumber = 121000001;
    fields.model = model;
    fields.hardwareVersion = 1;
    fields.firmwareMajor = 1;
    fields.firmwareInterim = 0;
    fields.firmwareMinor = 0;
    fields.channels = channels;
    return fields;
}

void ScriptWybXMainUnit(ScriptedController& controller, const HardwareInfoFields& fields, std::uint8_t ioPorts) {
    const std::uint8_t address = controller.GetAddress();
    const Bytes hardwareReply = HardwareInfoReply(address, fields);
    controller.Allow(HeaderRequest(0x0005, address)).Reply(hardwareReply);
    // The auxiliary I/O record: no channel word, six bytes.
    controller.Allow(Bytes{std::byte{0x67}, std::byte{0x02}, std::byte{0}, std::byte{0}, std::byte{address},
                           std::byte{0x01}})
        .Reply(WybXLongReply(0x0268, address, Bytes(6, std::byte{0})));
    // One I/O port record per port, its port word first.
    for (std::uint8_t port = 1; port <= ioPorts; ++port) {
        Bytes data;
        AppendWybXLittleEndian(data, port, 2);
        data.resize(6, std::byte{0});
        controller.Allow(Bytes{std::byte{0x64}, std::byte{0x02}, std::byte{0}, std::byte{port}, std::byte{address},
                               std::byte{0x01}})
            .Reply(WybXLongReply(0x0265, address, data));
    }
    // Every bay occupied.
    for (std::uint8_t bay = 0; bay < static_cast<std::uint8_t>(fields.channels); ++bay) {
        controller.Allow(Bytes{std::byte{0x60}, std::byte{0x00}, std::byte{bay}, std::byte{0}, std::byte{address},
                               std::byte{0x01}})
            .Reply(Bytes{std::byte{0x61}, std::byte{0x00}, std::byte{bay}, std::byte{1}, std::byte{0x01},
                         std::byte{address}});
    }
    controller.Allow(HeaderRequest(0x0002, address));  // disconnect
}

ScriptedProductTable WybXBrushlessChannelTable(const Bytes& stageAxis, std::uint32_t serialNumber, const char* model) {
    ScriptedProductTable table;
    table.hardware.serialNumber = serialNumber;
    table.hardware.model = model;
    table.hardware.hardwareVersion = 1;
    table.hardware.firmwareMajor = 1;
    table.hardware.firmwareInterim = 0;
    table.hardware.firmwareMinor = 0;
    // Current loop, general move, home, position-trigger enable state (a
    // header value), I/O trigger, jog, joystick, limit switches, motor
    // output, absolute move, relative move, position loop (scenarios 1 to
    // 3), profile mode, stage axis, track and settle, velocity.
    table.parameters = {
        {0x04D5, 16},
        {0x043B, 4},
        {0x0441, 12},
        {0x0273, 0, 0, true},
        {0x0261, 50, 0, false, WybXIoTriggerRecord()},
        {0x0417, 20},
        {0x04E7, 18},
        {0x0424, 14},
        {0x04DB, 12},
        {0x0451, 4},
        {0x0446, 4},
        {WybXPositionLoopRequest, 26, 1, false, WybXPositionLoopRecord(1)},
        {WybXPositionLoopRequest, 26, 2, false, WybXPositionLoopRecord(2)},
        {WybXPositionLoopRequest, 26, 3, false, WybXPositionLoopRecord(3)},
        {0x04E4, 10},
        {WybXStageAxisRequest, 72},
        {0x04E1, 10},
        {0x0414, 12},
    };
    for (ScriptedParameterReply& reply : table.parameters) {
        if (reply.requestId == WybXStageAxisRequest) {
            reply.record = stageAxis;
        }
    }
    // End-of-move messages on, the universal controller's status updates
    // start and stop, status acknowledgement.
    table.taken = {0x046C, 0x0013, 0x0012, 0x0492};
    return table;
}

void ScriptWybXBrushlessChannel(ScriptedController& controller, const ScriptedProductTable& table) {
    ScriptProduct(controller, table);
    const std::uint8_t address = controller.GetAddress();
    Bytes request = HeaderRequest(0x0493, address);
    request[2] = std::byte{1};
    controller.Allow(request).Reply(WybornStatusReply(address, 1, 0, 0));
}

Bytes WybornStatusReply(std::uint8_t source, std::uint16_t channel, std::int32_t position, std::uint32_t statusBits,
                        std::uint16_t extra) {
    Bytes data;
    AppendWybXLittleEndian(data, channel, 2);
    AppendWybXLittleEndian(data, static_cast<std::uint32_t>(position), 4);
    AppendWybXLittleEndian(data, 0, 4);  // encoder count
    AppendWybXLittleEndian(data, 0, 4);  // velocity, motor current
    AppendWybXLittleEndian(data, statusBits, 4);
    data.resize(data.size() + extra, std::byte{0});
    return WybXLongReply(0x0494, source, data);
}

}  // namespace Corvelin::MotionControl::Testing
