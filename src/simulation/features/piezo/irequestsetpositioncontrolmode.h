#pragma once

#include "zorv_qv_native_piezo.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// Where a simulated position-control-mode responder sends the host's mode
// set: the engine of the channel decides whether and how it applies. Called
// on the thread that delivers host packets to the simulated controller; does
// not block beyond the engine's short lock. A refused request is dropped in
// silence (the host cannot tell), so nothing is returned. The engine is the
// controller's and outlives its responders.
class IRequestSetPositionControlMode {
public:
    virtual ~IRequestSetPositionControlMode() = default;

    virtual void RequestSetPositionControlMode(const ZORV_PZ_PositionControlMode& mode) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
