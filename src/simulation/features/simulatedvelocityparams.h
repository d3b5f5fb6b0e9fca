#pragma once

#include <cstdint>

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A stage's default VelocityParams as a simulated stage states it;
// CopyToStruct writes exactly the fields given here and leaves every other
// byte of the record as the caller set it. Any thread; cannot fail.
class SimulatedVelocityParams {
public:
    SimulatedVelocityParams(
        std::uint32_t acceleration,
        std::uint32_t maxVelocity,
        std::uint32_t minVelocity)
        : acceleration_(acceleration),
          maxVelocity_(maxVelocity),
          minVelocity_(minVelocity) {}
    virtual ~SimulatedVelocityParams() = default;

    void CopyToStruct(ZORV_VelocityParams& record) const {
        record.acceleration = static_cast<decltype(record.acceleration)>(acceleration_);
        record.maxVelocity = static_cast<decltype(record.maxVelocity)>(maxVelocity_);
        record.minVelocity = static_cast<decltype(record.minVelocity)>(minVelocity_);
    }

private:
    std::uint32_t acceleration_;
    std::uint32_t maxVelocity_;
    std::uint32_t minVelocity_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
