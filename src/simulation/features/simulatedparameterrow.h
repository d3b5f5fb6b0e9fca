#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "protocol/messageheader.h"
#include "protocol/parametermessageset.h"
#include "simulation/features/simulatedparameterwire.h"

namespace Corvelin::MotionControl::Simulation::Features {

// What one simulated parameter responder is: the record's message ids (the
// same facts the host's parameter feature is built from), how a request is
// answered and how a set is stored. Plain rows are made by RecordRow; the
// responders that differ (an index echoed ahead of the data, values in the
// header, variant ids, answer- or store-only, scaled words) supply their own
// two hooks. The hooks run on the stream's writing thread and call only the
// controller's store.
struct SimulatedParameterRow {
    using Header = Protocol::Qel::HostControllerProtocol::MessageHeader;
    using Answer = std::function<std::optional<std::vector<std::byte>>(const Header& request)>;
    using Store = std::function<void(const Header& set, const std::byte* data)>;

    Protocol::Qel::HostControllerProtocol::ParameterMessageSet ids;
    // The data a set must carry after the header (and channel word); a
    // shorter set is ignored, so no hook reads past the packet.
    std::size_t setSize = 0;
    // The reply's data, or nothing for no reply. For a header reply, the two
    // bytes that go in header bytes 2 and 3.
    Answer answer;
    // Given setSize bytes (null when setSize is 0).
    Store store;
    bool headerReply = false;
    // Every message under the key is taken as a request (a row without set
    // id) or as a set (a row without request id), whatever its id.
    bool anyId = false;
};

template <class Record>
std::vector<std::byte> RecordBytes(const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::vector<std::byte> bytes(sizeof(Record));
    std::memcpy(bytes.data(), &record, sizeof(Record));
    return bytes;
}

template <class Record>
Record RecordFrom(const std::byte* data) {
    static_assert(std::is_trivially_copyable_v<Record>);
    Record record{};
    std::memcpy(&record, data, sizeof(Record));
    return record;
}

// The common row: a request is answered with the whole stored record, a set
// stores the whole record. get or set may be empty (answer- or store-only).
template <class Record>
SimulatedParameterRow RecordRow(Protocol::Qel::HostControllerProtocol::ParameterMessageSet ids,
                                std::function<Record()> get, std::function<void(const Record&)> set,
                                bool anyId = false) {
    SimulatedParameterRow row{ids, sizeof(Record), {}, {}, false, anyId};
    if (get) {
        row.answer = [get = std::move(get)](const SimulatedParameterRow::Header&) {
            return std::optional<std::vector<std::byte>>(RecordBytes(get()));
        };
    }
    if (set) {
        row.store = [set = std::move(set)](const SimulatedParameterRow::Header&, const std::byte* data) {
            set(RecordFrom<Record>(data));
        };
    }
    return row;
}

// A record kept per index (monitor, port) 1 to count: a request names the
// index in header byte 3 and is answered with the index word and the record;
// a set carries the index word and the record. Indices outside 1 to count
// (0 included, for which the store holds nothing) are neither answered nor
// stored.
template <class Record>
SimulatedParameterRow IndexedRecordRow(Protocol::Qel::HostControllerProtocol::ParameterMessageSet ids,
                                       std::uint16_t count, std::function<Record(std::uint16_t)> get,
                                       std::function<void(std::uint16_t, const Record&)> set) {
    const auto valid = [count](std::uint16_t index) { return index != 0 && index <= count; };
    return SimulatedParameterRow{
        ids, 2 + sizeof(Record),
        [get = std::move(get), valid](const SimulatedParameterRow::Header& request)
            -> std::optional<std::vector<std::byte>> {
            const auto index = std::to_integer<std::uint16_t>(request.GetParam2());
            if (!valid(index)) {
                return std::nullopt;
            }
            std::vector<std::byte> data;
            AppendWord(data, index);
            const std::vector<std::byte> record = RecordBytes(get(index));
            data.insert(data.end(), record.begin(), record.end());
            return data;
        },
        [set = std::move(set), valid](const SimulatedParameterRow::Header&, const std::byte* data) {
            const std::uint16_t index = ReadWord(data, 0);
            if (valid(index)) {
                set(index, RecordFrom<Record>(data + 2));
            }
        },
        false, false};
}

// A one-byte value carried in the header, no data either way. The value goes
// in byte 3 behind the lead byte (the channel, or 0), read from byte 3 by a
// set; or, valueInByte2, in byte 2 with 0 in byte 3, read from byte 2. No
// lead byte (no channel): no reply.
template <class Value>
SimulatedParameterRow HeaderValueRow(Protocol::Qel::HostControllerProtocol::ParameterMessageSet ids,
                                     bool valueInByte2, std::function<std::optional<std::byte>()> leadByte,
                                     std::function<Value()> get, std::function<void(Value)> set) {
    return SimulatedParameterRow{
        ids, 0,
        [valueInByte2, leadByte = std::move(leadByte),
         get = std::move(get)](const SimulatedParameterRow::Header&) -> std::optional<std::vector<std::byte>> {
            const auto value = static_cast<std::byte>(get());
            if (valueInByte2) {
                return std::vector<std::byte>{value, std::byte{0}};
            }
            const std::optional<std::byte> lead = leadByte ? leadByte() : std::optional<std::byte>(std::byte{0});
            if (!lead) {
                return std::nullopt;
            }
            return std::vector<std::byte>{*lead, value};
        },
        [valueInByte2, set = std::move(set)](const SimulatedParameterRow::Header& header, const std::byte*) {
            set(std::to_integer<Value>(valueInByte2 ? header.GetParam1() : header.GetParam2()));
        },
        true, false};
}

}  // namespace Corvelin::MotionControl::Simulation::Features
