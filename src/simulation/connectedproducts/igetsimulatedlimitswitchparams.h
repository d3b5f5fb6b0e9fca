#pragma once

#include "api/zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// The stage's default limit-switch record; the reference lives as long as the stage.
// Immutable stage: any thread, never blocks.
class IGetSimulatedLimitSwitchParams {
public:
    virtual ~IGetSimulatedLimitSwitchParams() = default;
    virtual const ZORV_LimitSwitchParams& GetLimitSwitchParams() const = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
