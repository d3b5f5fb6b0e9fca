#pragma once

#include <cstdint>

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A stage's default JogParams as a simulated stage states it;
// CopyToStruct writes exactly the fields given here and leaves every other
// byte of the record as the caller set it. Any thread; cannot fail.
class SimulatedJogParams {
public:
    SimulatedJogParams(
        std::uint32_t acceleration,
        std::uint32_t maxVelocity,
        std::uint32_t minVelocity,
        ZORV_JogMode mode,
        std::int32_t stepSize,
        ZORV_JogStopMode stopMode)
        : acceleration_(acceleration),
          maxVelocity_(maxVelocity),
          minVelocity_(minVelocity),
          mode_(mode),
          stepSize_(stepSize),
          stopMode_(stopMode) {}
    virtual ~SimulatedJogParams() = default;

    void CopyToStruct(ZORV_JogParams& record) const {
        record.acceleration = static_cast<decltype(record.acceleration)>(acceleration_);
        record.maxVelocity = static_cast<decltype(record.maxVelocity)>(maxVelocity_);
        record.minVelocity = static_cast<decltype(record.minVelocity)>(minVelocity_);
        record.mode = static_cast<decltype(record.mode)>(mode_);
        record.stepSize = static_cast<decltype(record.stepSize)>(stepSize_);
        record.stopMode = static_cast<decltype(record.stopMode)>(stopMode_);
    }

private:
    std::uint32_t acceleration_;
    std::uint32_t maxVelocity_;
    std::uint32_t minVelocity_;
    ZORV_JogMode mode_;
    std::int32_t stepSize_;
    ZORV_JogStopMode stopMode_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
