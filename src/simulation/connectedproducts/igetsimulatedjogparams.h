#pragma once

#include "api/zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// The stage's default jog record; the reference lives as long as the stage.
// Immutable stage: any thread, never blocks.
class IGetSimulatedJogParams {
public:
    virtual ~IGetSimulatedJogParams() = default;
    virtual const ZORV_JogParams& GetJogParams() const = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
