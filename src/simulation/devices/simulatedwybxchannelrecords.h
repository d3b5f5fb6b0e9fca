#pragma once

#include <cstdint>
#include <string_view>

#include "api/zorv_qv_native.h"

// The records both channel kinds of the simulated universal motor
// controller build alike (one firmware), from the brushless channel's
// shared constants, and the adjustments both stores make on write. Any
// thread; none fails.
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWybXChannelRecords {

// The channel's hardware information: the main unit's model, type 16,
// firmware 1.0.1, one channel, the kind's notes, device-dependent bytes 0.
ZORV_HardwareInfo HardwareInfo(std::uint32_t serialNumber, std::string_view notes);

ZORV_IoTriggerParams IoTrigger();

// The distance the knob moves by fractions of: the travel, or one
// revolution (the counts per unit) on a rotary stage.
std::int32_t KnobReference(bool rotary, std::uint32_t countsPerUnit, std::int32_t maxPosition);
// Knob mode 1, jog steps of a hundredth of the reference, presets at a
// tenth, a half and nine tenths of it, at the given acceleration and
// velocity.
ZORV_LcdMoveParams Knob(std::int32_t reference, std::int32_t acceleration, std::int32_t maxVelocity);

// A negative backlash distance is kept as 0.
ZORV_GeneralMoveParams NoNegativeBacklash(const ZORV_GeneralMoveParams& params);
// Only the jerk is taken; the mode is fixed and the reserved bytes stay 0.
ZORV_ProfileModeParams JerkOnly(const ZORV_ProfileModeParams& params);

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWybXChannelRecords
