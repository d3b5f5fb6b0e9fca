#pragma once

#include "api/zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// The stage's default backlash record; the reference lives as long as the stage.
// Immutable stage: any thread, never blocks.
class IGetSimulatedGeneralMoveParams {
public:
    virtual ~IGetSimulatedGeneralMoveParams() = default;
    virtual const ZORV_GeneralMoveParams& GetGeneralMoveParams() const = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
