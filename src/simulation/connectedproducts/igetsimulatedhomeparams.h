#pragma once

#include "api/zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// The stage's default home record; the reference lives as long as the stage.
// Immutable stage: any thread, never blocks.
class IGetSimulatedHomeParams {
public:
    virtual ~IGetSimulatedHomeParams() = default;
    virtual const ZORV_HomeParams& GetHomeParams() const = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
