#pragma once

#include <cstdint>

#include "api/zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A velocity record as a simulated stage states it (arguments in the stage
// tables' order, not the record's).
class SimulatedVelocityParams {
public:
    SimulatedVelocityParams(std::uint32_t acceleration, std::uint32_t maxVelocity, std::uint32_t minVelocity)
        : acceleration_(acceleration), maxVelocity_(maxVelocity), minVelocity_(minVelocity) {}

    void CopyToStruct(ZORV_VelocityParams& record) const {
        record.minVelocity = minVelocity_;
        record.acceleration = acceleration_;
        record.maxVelocity = maxVelocity_;
    }

private:
    std::uint32_t acceleration_;
    std::uint32_t maxVelocity_;
    std::uint32_t minVelocity_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
