#pragma once

#include <cstdint>

#include "support/hardwareinforeply.h"
#include "support/hexbytes.h"
#include "support/scriptedcontroller.h"
#include "support/scriptedproduct.h"

namespace Corvelin::MotionControl::Testing {

// The universal motor controller, which has no simulated twin, played by
// scripted controllers: its main unit at 0x11 and its brushless channels at
// 0x21 and up, on any stream or link (as ScriptProduct).
//
//   ScriptedController mainUnit(stream, 0x11), channel(stream, 0x21);
//   ScriptWybXMainUnit(mainUnit, WybXMainUnitFields("WYBB", 2));
//   ScriptWybXBrushlessChannel(channel, WybXBrushlessChannelTable());

// The main unit's hardware information: serial 121000001, firmware 1.0.0.
HardwareInfoFields WybXMainUnitFields(const char* model = "WYBB", std::uint16_t channels = 2);

// Allow steps for the main unit: the hardware information, the connect's
// loads (the auxiliary I/O record, one I/O port record per port 1 to
// `ioPorts`, the occupied state of each bay 0 to channels - 1, every bay
// occupied), the end-of-move and status-update switches and the disconnect.
void ScriptWybXMainUnit(ScriptedController& controller, const HardwareInfoFields& fields, std::uint8_t ioPorts = 3);

// A brushless channel: serial `serialNumber`, model `model`, firmware 1.0.0,
// the connect's parameter requests in load order and its header messages.
// The stage-axis record is all zeros (no stage) unless `stageAxis` gives it.
ScriptedProductTable WybXBrushlessChannelTable(const Bytes& stageAxis = {}, std::uint32_t serialNumber = 126000001,
                                               const char* model = "WYBB");

// ScriptProduct with the table, plus the status request (0x0493), answered
// with a status reply of channel 1 at position 0.
void ScriptWybXBrushlessChannel(ScriptedController& controller, const ScriptedProductTable& table);

// A status reply (0x0494) from `source`: one 18-byte block (channel word,
// position, encoder count, velocity, motor current, status bits) for
// `channel`, then `extra` zero bytes.
Bytes WybornStatusReply(std::uint8_t source, std::uint16_t channel, std::int32_t position, std::uint32_t statusBits,
                        std::uint16_t extra = 0);

}  // namespace Corvelin::MotionControl::Testing
