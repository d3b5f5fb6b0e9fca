#pragma once

#include <cstdint>

#include "support/hardwareinforeply.h"
#include "support/hexbytes.h"
#include "support/scriptedcontroller.h"
#include "support/scriptedproduct.h"

namespace Corvelin::MotionControl::Testing {

// The benchtop brushless rack, which has no simulated twin, played by
// scripted controllers: its motherboard at 0x11 (serial 103000001) and its
// bays at 0x21 and up (serials 104000001 and up), on the simulated stream or
// behind a wire link (wirelinks.h).
//
//   ScriptedController rack(stream, 0x11);
//   ScriptBrushlessRack(rack, BrushlessRackFields("WENDRC", 2));
//   ScriptedController bay(stream, 0x21);
//   ScriptProduct(bay, BrushlessRackBayTable(1));
//
// The motherboard answers (Allow steps only, channel 0): the hardware
// information, each analog monitor, auxiliary port, I/O port and the display
// record with zeros, each bay's occupancy with "occupied", and takes the
// disconnect and any bay's identify.

// The motherboard's hardware information: `model` and `bays` channels,
// firmware 1.1.12.
HardwareInfoFields BrushlessRackFields(const char* model = "WENDRC", std::uint16_t bays = 2);

// Adds the Allow steps described above to `controller`.
void ScriptBrushlessRack(ScriptedController& controller, const HardwareInfoFields& fields);

// Bay `bay` (1 for 0x21) as a product table: serial 104000000 + bay, the
// rack's model, firmware 1.1.7, every parameter record of its connect in
// order. Its stage-axis record is all zeros (no stage) unless `stageAxis`
// gives the record.
ScriptedProductTable BrushlessRackBayTable(std::uint8_t bay, const Bytes& stageAxis = {});

}  // namespace Corvelin::MotionControl::Testing
