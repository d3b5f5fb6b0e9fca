#pragma once

#include "api/zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// The stage's default velocity record; the reference lives as long as the stage.
// Immutable stage: any thread, never blocks.
class IGetSimulatedVelocityParams {
public:
    virtual ~IGetSimulatedVelocityParams() = default;
    virtual const ZORV_VelocityParams& GetVelocityParams() const = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
