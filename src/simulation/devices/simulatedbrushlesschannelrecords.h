#pragma once

#include <cstdint>

#include "api/zorv_qv_native_io.h"
#include "api/zorv_qv_native_motion.h"
#include "api/zorv_qv_native_drive.h"
#include "simulation/connectedproducts/simulatedbrushlesschannelstage.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The records a brushless channel's firmware (a bay of the benchtop
// brushless rack, a brushless channel of the universal motor controller)
// starts from or keeps beside its stage's, and how it adjusts what the host
// writes: the parts of the channels' state stores that are alike. Pure
// functions of their arguments; any thread; nothing fails.
class SimulatedBrushlessChannelRecords {
public:
    // The trigger record the firmware starts from.
    static ZORV_IoTriggerParams IoTrigger();
    // The panel's knob record: it moves by fractions of a reference distance
    // (the travel, or one revolution, the counts per unit, on a rotary
    // stage), at half the stage's maximum velocity.
    static ZORV_LcdMoveParams Knob(const ConnectedProducts::SimulatedBrushlessChannelStage& stage);
    // The profile the firmware starts from: the fixed mode and the stage's
    // jerk.
    static ZORV_ProfileModeParams Profile(const ConnectedProducts::SimulatedBrushlessChannelStage& stage);

    // A negative backlash distance is kept as 0.
    static ZORV_GeneralMoveParams NoNegativeBacklash(const ZORV_GeneralMoveParams& params);
    // Only the jerk is taken; the mode is fixed and the reserved bytes stay 0.
    static ZORV_ProfileModeParams JerkOnly(const ZORV_ProfileModeParams& params);
    // A written stage-axis record only narrows the travel within the
    // stage's own [minPosition, maxPosition]; its other fields are kept.
    static void NarrowTravel(ZORV_StageAxisParams& stored, const ZORV_StageAxisParams& requested,
                             std::int32_t minPosition, std::int32_t maxPosition);
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
