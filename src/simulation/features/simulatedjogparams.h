#pragma once

#include <cstdint>

#include "api/zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A jog record as a simulated stage states it (arguments in the stage
// tables' order, not the record's).
class SimulatedJogParams {
public:
    SimulatedJogParams(std::uint32_t acceleration, std::uint32_t maxVelocity, std::uint32_t minVelocity,
                       ZORV_JogMode mode, std::int32_t stepSize, ZORV_JogStopMode stopMode)
        : acceleration_(acceleration),
          maxVelocity_(maxVelocity),
          minVelocity_(minVelocity),
          mode_(mode),
          stepSize_(stepSize),
          stopMode_(stopMode) {}

    void CopyToStruct(ZORV_JogParams& record) const {
        record.mode = mode_;
        record.stepSize = stepSize_;
        record.minVelocity = minVelocity_;
        record.acceleration = acceleration_;
        record.maxVelocity = maxVelocity_;
        record.stopMode = stopMode_;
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
