/*
 * Builds the bytes of a single-channel product's messages and turns a table into controller steps.
 * ScriptProduct walks the table and pairs the request from ParameterRequestBytes with the reply
 * from ParameterReplyBytes for each entry. The two table functions only fill in data, and
 * UseStageAxis then puts in the stage record where one is given. AcceptedParameterRecord and
 * StageAxisRecord make records that the inertial script uses as well.
 */
#include "support/scriptedproduct.h"

#include <cstddef>
#include <algorithm>
#include <cstring>

namespace Corvelin::MotionControl::Testing {

namespace {

constexpr std::byte ScriptedProductHostReply{0x81};  // the host's address with the long-message bit

void AppendLittleEndianBytes(Bytes& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.push_back(std::byte(static_cast<std::uint8_t>(value >> (8 * i))));
    }
}

// `dataLength` counts what follows the six header bytes, channel word included, so a caller with a
// record passes its size plus 2.
Bytes ScriptedLongHeader(std::uint16_t messageId, std::uint16_t dataLength, std::uint8_t source) {
    Bytes bytes;
    AppendLittleEndianBytes(bytes, messageId, 2);
    AppendLittleEndianBytes(bytes, dataLength, 2);
    bytes.push_back(ScriptedProductHostReply);
    bytes.push_back(std::byte{source});
    return bytes;
}

Bytes ChannelOneRequest(std::uint16_t messageId, std::uint8_t destination) {
    Bytes request = HeaderRequest(messageId, destination);
    request[2] = std::byte{1};
    return request;
}

}  // namespace

std::shared_ptr<ZORV_HardwareInfo> HardwareInfoRecord(const HardwareInfoFields& fields) {
    const Bytes reply = HardwareInfoReply(0x50, fields);
    auto info = std::make_shared<ZORV_HardwareInfo>();
    // The record follows the six-byte header.
    std::memcpy(info.get(), reply.data() + 6, sizeof(ZORV_HardwareInfo));
    return info;
}

Bytes ParameterRequestBytes(const ScriptedParameterReply& reply, std::uint8_t destination) {
    Bytes request = ChannelOneRequest(reply.requestId, destination);
    // Byte 3 tells apart requests that share an id: index 1 on 0x04D5 asks for scenario 1.
    request[3] = std::byte{reply.index};
    return request;
}

Bytes ParameterReplyBytes(const ScriptedParameterReply& reply, std::uint8_t source, std::uint8_t fill) {
    // A header-only reply goes to 0x01 without bit 7, as no data follows. Request 0x0501 with fill
    // 0 from source 0x50 gives 02 05 01 00 01 50.
    if (reply.headerValue) {
        Bytes bytes = HeaderRequest(static_cast<std::uint16_t>(reply.requestId + 1), 0x01);
        bytes[2] = std::byte{1};
        bytes[3] = std::byte{fill};
        bytes[5] = std::byte{source};
        return bytes;
    }
    // A record of its own wins over `recordLength` and `fill`, and the length field comes from the
    // bytes really sent. The entry {0x04D5, 16} gives 16 fill bytes, a length of 18 and a packet
    // of 24 bytes.
    const Bytes record = reply.record.empty() ? Bytes(reply.recordLength, std::byte{fill}) : reply.record;
    Bytes bytes = ScriptedLongHeader(static_cast<std::uint16_t>(reply.requestId + 1),
                                     static_cast<std::uint16_t>(record.size() + 2), source);
    AppendLittleEndianBytes(bytes, 1, 2);
    bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

Bytes UniversalStatusPush(std::uint8_t source, std::int32_t position, std::uint32_t statusBits) {
    // The 14 is the channel word plus three four-byte parts. The cast below keeps the bits of a
    // negative position, so -2 goes out as FE FF FF FF.
    Bytes bytes = ScriptedLongHeader(0x0491, 14, source);
    AppendLittleEndianBytes(bytes, 1, 2);
    AppendLittleEndianBytes(bytes, static_cast<std::uint32_t>(position), 4);
    AppendLittleEndianBytes(bytes, 0, 4);  // velocity, motor current
    AppendLittleEndianBytes(bytes, statusBits, 4);
    return bytes;
}

void ScriptProduct(ScriptedController& controller, const ScriptedProductTable& table) {
    const std::uint8_t address = controller.GetAddress();
    const Bytes hardwareReply = HardwareInfoReply(address, table.hardware);
    // Whatever channel byte the request carries.
    controller.Allow(HeaderRequest(0x0005, address)).Reply(hardwareReply);
    controller.Allow(ChannelOneRequest(0x0005, address)).Reply(hardwareReply);
    for (const ScriptedParameterReply& reply : table.parameters) {
        ScriptedController::Step& step = controller.Allow(ParameterRequestBytes(reply, address));
        // An empty optional compares unequal to every id, so by default each parameter request
        // gets its reply.
        if (table.unansweredRequest != reply.requestId) {
            step.Reply(ParameterReplyBytes(reply, address, table.fill));
        }
    }
    controller.Allow(ChannelOneRequest(0x0490, address)).Reply(UniversalStatusPush(address, 0, 0));
    for (const std::uint16_t id : table.taken) {
        controller.Allow(ChannelOneRequest(id, address));
    }
    controller.Allow(HeaderRequest(0x0002, address));  // disconnect (no channel)
}

namespace {

HardwareInfoFields BrushlessFields(std::uint32_t serialNumber, const char* model, std::uint16_t hardwareVersion,
                                   std::uint8_t major, std::uint8_t minor) {
    HardwareInfoFields fields;
    fields.serialNumber = serialNumber;
    fields.model = model;
    fields.hardwareVersion = hardwareVersion;
    fields.firmwareMajor = major;
    fields.firmwareInterim = 0;
    fields.firmwareMinor = minor;
    return fields;
}

constexpr std::uint16_t StageAxisRequest = 0x04F1;
constexpr std::uint16_t StageAxisRecordLength = 72;

// An empty `stageAxis` leaves the record empty, and ParameterReplyBytes then sends 72 fill bytes.
// Call it after the parameters are assigned, as it only changes entries already in the table.
void UseStageAxis(ScriptedProductTable& table, const Bytes& stageAxis) {
    for (ScriptedParameterReply& reply : table.parameters) {
        if (reply.requestId == StageAxisRequest) {
            reply.record = stageAxis;
        }
    }
}

}  // namespace

ScriptedProductTable FeltrATable(const Bytes& stageAxis) {
    ScriptedProductTable table;
    table.hardware = BrushlessFields(28000001, "FELTRA", 2, 2, 9);
    // Current loop, general move, home, I/O trigger, panel, position
    // trigger, jog, limit switches, motor output, absolute move, relative
    // move, position loop, stage axis, track and settle, velocity.
    table.parameters = {{0x04D5, 16}, {0x043B, 4},  {0x0441, 12}, {0x0524, 20},
                        {0x0521, 34}, {0x0527, 44}, {0x0417, 20}, {0x0424, 14},
                        {0x04DB, 12}, {0x0451, 4},  {0x0446, 4},  {0x04D8, 26},
                        {StageAxisRequest, StageAxisRecordLength}, {0x04E1, 10}, {0x0414, 12}};
    UseStageAxis(table, stageAxis);
    return table;
}

ScriptedProductTable RindeATable(const Bytes& stageAxis) {
    ScriptedProductTable table;
    table.hardware = BrushlessFields(67000001, "RINDEA", 1, 1, 7);
    // Current loop (normal, scenario 1 in the request, then settled),
    // general move, home, jog, joystick, limit switches, motor output,
    // absolute move, relative move, position loop, profile mode, stage axis,
    // track and settle, trigger (a header value), velocity.
    table.parameters = {{0x04D5, 16, 1}, {0x04EA, 16}, {0x043B, 4},  {0x0441, 12}, {0x0417, 20},
                        {0x04E7, 18},    {0x0424, 14}, {0x04DB, 12}, {0x0451, 4},  {0x0446, 4},
                        {0x04D8, 26},    {0x04E4, 10}, {StageAxisRequest, StageAxisRecordLength},
                        {0x04E1, 10},    {0x0501, 0, 0, true},        {0x0414, 12}};
    UseStageAxis(table, stageAxis);
    return table;
}

Bytes StageAxisRecord(const char* partNumber, std::uint16_t axis, std::uint32_t countsPerUnit,
                      std::int32_t maxPosition) {
    Bytes record(StageAxisRecordLength, std::byte{0});
    const auto put = [&record](std::size_t at, std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            record[at + static_cast<std::size_t>(i)] = std::byte(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    };
    put(2, axis, 2);
    // At most 16 bytes are copied, so a long name ends at byte 19 and cannot reach the counts at
    // byte 24. A name of 16 characters has no terminating zero.
    std::memcpy(record.data() + 4, partNumber, std::min<std::size_t>(std::strlen(partNumber), 16));
    put(24, countsPerUnit, 4);
    put(32, static_cast<std::uint32_t>(maxPosition), 4);
    put(36, 1000000, 4);  // maximum acceleration
    put(40, 1000000, 4);  // maximum deceleration
    put(44, 1000000, 4);  // maximum velocity
    put(48, 1, 2);        // gearbox ratio
    return record;
}

Bytes AcceptedParameterRecord(const Devices::Features::ParameterFeatureDescriptor& descriptor, std::size_t length) {
    // Field writes below get only a pointer to the record, so `length` must cover the offset of
    // each field written.
    Bytes record(length, std::byte{0});
    for (const Devices::Features::ParameterSetting& setting : descriptor.settings) {
        const Devices::Features::SettingDefinition& definition = setting.definition;
        // Settings with a transform, a non-integer field or a non-integer value type keep their
        // zero bytes.
        if (setting.field.kind != Devices::Features::RecordField::Kind::Integer || setting.transform ||
            definition.valueType != ZORV_ValueType_Integer) {
            continue;
        }
        // Zero stays unless the definition rules it out: a minimum of 10 gives 10, a minimum of
        // -10 gives 0. Discrete values are looked at first, because zero need not be among them.
        std::int64_t value = 0;
        if (!definition.discreteValues.empty()) {
            value = definition.discreteValues.begin()->first;
        } else if (definition.minimum && *definition.minimum > 0) {
            value = *definition.minimum;
        }
        setting.field.Write(record.data(), value);
    }
    return record;
}

}  // namespace Corvelin::MotionControl::Testing
