#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "zorv_qv_native_base.h"
#include "support/hexbytes.h"
#include "support/scriptedcontroller.h"
#include "support/scriptedproduct.h"

namespace Corvelin::MotionControl::Testing {

// A compact brushed DC servo controller (device type 8) played by a
// ScriptedController, wherever that controller sits: on the simulated
// stream, behind a pseudo-terminal or behind a loopback TCP listener
// (wirelinks.h). Nothing here knows the transport.
//
//   ScriptedController controller(stream, 0x50);   // or (link, 0x50)
//   DcServoScript servo;
//   servo.stageId = 5;                              // "GWAQ3"
//   ScriptDcServo(controller, servo);
//   ... create the device and connect it ...
//   controller.Push(UniversalStatusPush(0x50, 1000, 0));
//
// The servo is a row of the scripted product (scriptedproduct.h).
// ScriptDcServo adds Allow steps only, so a test can still put Expect steps
// of its own first (they are tried before the Allow steps) and assert on
// controller.Requests() for the exact byte sequence. The controller answers:
//   - the hardware-information request (0x0005) with the 90-byte reply of
//     DcServoHardwareInfoReply;
//   - each parameter request of the connect (DcServoParameterReplies) with a
//     GET reply of exactly its record length + 8 bytes, channel 1, the
//     record bytes all `fill`;
//   - a status request (0x0490) with a universal status update at 0;
//   - the header-only messages of connect, use and shutdown (end-of-move
//     messages on, status updates start and stop, status acknowledgement,
//     disconnect) by taking them without an answer.
struct DcServoScript {
    std::uint32_t serialNumber = 27000001;
    // Record bytes 76 (low) and 77 (high): the attached stage.
    std::uint16_t stageId = 5;
    std::uint8_t firmwareMajor = 2;
    std::uint8_t firmwareInterim = 2;
    std::uint8_t firmwareMinor = 8;
    // The byte every parameter record is filled with.
    std::uint8_t fill = 0;
    // A parameter request the controller leaves unanswered (it is still
    // taken, so it does not count as unexpected).
    std::optional<std::uint16_t> unansweredRequest;
};

// One parameter request of the connect and the reply that answers it.
using DcServoParameterReply = ScriptedParameterReply;

// The eleven parameter requests in the order the device sends them: DC PID,
// general move, home, jog, I/O trigger, panel, position trigger, limit
// switches, absolute move, relative move, velocity.
const std::vector<DcServoParameterReply>& DcServoParameterReplies();

// The hardware-information reply of the scripted servo at `source`.
Bytes DcServoHardwareInfoReply(std::uint8_t source, const DcServoScript& script);

// The record discovery reads from that reply, as the device factory is
// given it (firmware, serial number and stage id as in `script`).
std::shared_ptr<ZORV_HardwareInfo> DcServoHardwareInfo(const DcServoScript& script = DcServoScript());

// The GET reply of `reply` from `source`: header, channel word 1, the record
// filled with `fill`.
Bytes DcServoParameterReplyBytes(const DcServoParameterReply& reply, std::uint8_t source, std::uint8_t fill);

// The servo as a product table (scriptedproduct.h).
ScriptedProductTable DcServoTable(const DcServoScript& script = DcServoScript());

// Adds the Allow steps described above to `controller`.
void ScriptDcServo(ScriptedController& controller, const DcServoScript& script = DcServoScript());

}  // namespace Corvelin::MotionControl::Testing
