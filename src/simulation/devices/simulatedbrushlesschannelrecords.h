#pragma once

#include <cstdint>

#include "zorv_qv_native_io.h"
#include "zorv_qv_native_motion.h"
#include "zorv_qv_native_drive.h"
#include "simulation/connectedproducts/simulatedbrushlesschannelstage.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The records a motor channel's firmware (a bay of the benchtop brushless
// rack, a brushless or stepper channel of the universal motor controller)
// starts from or keeps beside its stage's, and how it adjusts what the host
// writes: the parts of the channels' state stores that are alike. Pure
// functions of their arguments; any thread; nothing fails.
class SimulatedBrushlessChannelRecords {
public:
    // The trigger record the firmware starts from.
    static ZORV_IoTriggerParams IoTrigger();
    // The distance the knob moves by fractions of: the travel, or one
    // revolution (the counts per unit) on a rotary stage.
    static std::int32_t KnobReference(bool rotary, std::uint32_t countsPerUnit, std::int32_t maxPosition);
    // Knob mode 1, jog steps of a hundredth of the reference, presets at a
    // tenth, a half and nine tenths of it, at the given acceleration and
    // velocity.
    static ZORV_LcdMoveParams Knob(std::int32_t reference, std::int32_t acceleration, std::int32_t maxVelocity);
    // The knob record of a brushless stage: at half its maximum velocity.
    static ZORV_LcdMoveParams Knob(const ConnectedProducts::SimulatedBrushlessChannelStage& stage);
    // The profile the firmware starts from: the fixed mode and the stage's
    // jerk.
    static ZORV_ProfileModeParams Profile(std::uint32_t jerk);

    // A negative backlash distance is kept as 0.
    static ZORV_GeneralMoveParams NoNegativeBacklash(const ZORV_GeneralMoveParams& params);
    // Only the jerk is taken; the mode is fixed and the reserved bytes stay 0.
    static ZORV_ProfileModeParams JerkOnly(const ZORV_ProfileModeParams& params);
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
