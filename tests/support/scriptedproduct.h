#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "zorv_qv_native_base.h"
#include "devices/features/framework/parameterfeaturedescriptor.h"
#include "support/hardwareinforeply.h"
#include "support/hexbytes.h"
#include "support/scriptedcontroller.h"

namespace Corvelin::MotionControl::Testing {

// Any single-channel product played by a ScriptedController from a table,
// for products with no simulated twin (and for exact connect bytes of those
// with one), wherever the controller sits: simulated stream,
// pseudo-terminal or loopback TCP (wirelinks.h).
//
//   ScriptedController controller(stream, 0x50);
//   ScriptProduct(controller, table);          // Allow steps only
//   ... create the device and connect it ...
//
// ScriptProduct adds Allow steps only, so a test can still put Expect steps
// of its own first and assert on controller.Requests(). The controller
// answers:
//   - the hardware-information request (0x0005, channel byte 0 or 1) with
//     the 90-byte reply of the table's fields;
//   - each parameter request of the table with a GET reply (id + 1) of
//     channel 1 and exactly the record length, every record byte `fill`;
//   - a status request (0x0490) with a universal status update at 0;
//   - the header-only messages of connect, use and shutdown (the table's
//     `taken`, channel 1, and disconnect) by taking them without an answer.

// One parameter request of the connect and the length of the record its
// reply carries after the channel word. The reply's id is the request's + 1.
struct ScriptedParameterReply {
    std::uint16_t requestId = 0;
    std::uint16_t recordLength = 0;
    // The request's second parameter byte (a scenario or index).
    std::uint8_t index = 0;
    // The reply is a header-only message carrying the value in its second
    // parameter byte (channel 1 in the first); `recordLength` is then 0.
    bool headerValue = false;
    // The record's own bytes, when not all `fill` (then `recordLength` is
    // their count).
    Bytes record{};
};

struct ScriptedProductTable {
    HardwareInfoFields hardware;
    // In the order the device asks them on connect.
    std::vector<ScriptedParameterReply> parameters;
    // End-of-move messages on, status updates start and stop, status
    // acknowledgement.
    std::vector<std::uint16_t> taken{0x046C, 0x0011, 0x0012, 0x0492};
    // The byte every parameter record is filled with.
    std::uint8_t fill = 0;
    // A parameter request the controller leaves unanswered (it is still
    // taken, so it does not count as unexpected).
    std::optional<std::uint16_t> unansweredRequest;
};

// The record discovery reads from the hardware reply of `fields`, as the
// device factory is given it.
std::shared_ptr<ZORV_HardwareInfo> HardwareInfoRecord(const HardwareInfoFields& fields);

// A record of `length` bytes every setting of `descriptor` accepts: each
// plain integer setting at its first discrete value, else its minimum, else
// 0, as a controller fresh from the factory would answer.
Bytes AcceptedParameterRecord(const Devices::Features::ParameterFeatureDescriptor& descriptor, std::size_t length);

// The request the device sends for `reply` to `destination`, channel 1.
Bytes ParameterRequestBytes(const ScriptedParameterReply& reply, std::uint8_t destination);

// The GET reply of `reply` from `source`: header, channel word 1, the record
// filled with `fill` (or the header value `fill`).
Bytes ParameterReplyBytes(const ScriptedParameterReply& reply, std::uint8_t source, std::uint8_t fill);

// An unsolicited universal status update (0x0491) of channel 1 from
// `source`: position, velocity 0, motor current 0, the status bits.
Bytes UniversalStatusPush(std::uint8_t source, std::int32_t position, std::uint32_t statusBits);

// Adds the Allow steps described above to `controller`.
void ScriptProduct(ScriptedController& controller, const ScriptedProductTable& table);

// The two compact brushless controllers as tables: the newer one (serial
// 28000001, firmware 2.0.9) and the older one (67000001, firmware 1.0.7,
// which has no simulated twin). Their stage-axis records are all zeros
// (no stage) unless `stageAxis` gives the record.
ScriptedProductTable FeltrATable(const Bytes& stageAxis = {});
ScriptedProductTable RindeATable(const Bytes& stageAxis = {});

// A stage-axis record (72 bytes) naming `partNumber` on axis `axis`, with
// `countsPerUnit` and a travel of 0 to `maxPosition`.
Bytes StageAxisRecord(const char* partNumber, std::uint16_t axis, std::uint32_t countsPerUnit,
                      std::int32_t maxPosition);

}  // namespace Corvelin::MotionControl::Testing
