#pragma once

#include "api/zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// The DC servo stage's default servo-loop record; the reference lives as long as the stage.
// Immutable stage: any thread, never blocks.
class IGetSimulatedDcPidParams {
public:
    virtual ~IGetSimulatedDcPidParams() = default;
    virtual const ZORV_DcPidParams& GetDcPidParams() const = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
