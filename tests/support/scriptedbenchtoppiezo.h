#pragma once

#include <cstdint>

#include "support/scriptedcontroller.h"
#include "support/scriptedproduct.h"

namespace Corvelin::MotionControl::Testing {

// The benchtop piezo controllers as scripted product tables (see
// scriptedproduct.h): a bay of the rack (serial 91000002, model "YARRIX",
// firmware 3.2.4) and the single-channel unit (41000001, "YARRIA", 3.2.4).
// Both answer the five parameter requests of their connect, each on
// channel 1: maximum output voltage 750 (75.0 V), maximum travel 200
// (20.0 µm), the control source, position loop and slew rates all zero; and
// take status updates start and stop, the acknowledgement of a pushed
// status and the disconnect.
ScriptedProductTable YarriXBayTable(std::uint32_t serialNumber = 91000002);
ScriptedProductTable YarriATable();

// What the rack's own hardware information says: serial 71000001, model
// "YARRIX", firmware 3.2.4 and `channels` in its channel count.
HardwareInfoFields YarriXRackFields(std::uint16_t channels);

// Scripts `controller`, at the rack's motherboard address 0x11, as the
// benchtop piezo rack of `channels`: it answers the hardware-information
// request (channel byte 0) with YarriXRackFields(channels) and the
// occupied-state request of bays 0 to 2 with "occupied" (1), and takes the
// rack identify of any bay, the digital-output request and the disconnect.
void ScriptYarriXRack(ScriptedController& controller, std::uint16_t channels);

}  // namespace Corvelin::MotionControl::Testing
