#pragma once

#include <cstdint>

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A stage's default MotorOutputParams as a simulated stage states it;
// CopyToStruct writes exactly the fields given here and leaves every other
// byte of the record as the caller set it. Any thread; cannot fail.
class SimulatedMotorOutputParams {
public:
    SimulatedMotorOutputParams(
        std::uint16_t continuousCurrentLimit,
        std::uint16_t energyLimit,
        std::uint16_t motorBias,
        std::uint16_t motorLimit)
        : continuousCurrentLimit_(continuousCurrentLimit),
          energyLimit_(energyLimit),
          motorBias_(motorBias),
          motorLimit_(motorLimit) {}
    virtual ~SimulatedMotorOutputParams() = default;

    void CopyToStruct(ZORV_MotorOutputParams& record) const {
        record.continuousCurrentLimit = static_cast<decltype(record.continuousCurrentLimit)>(continuousCurrentLimit_);
        record.energyLimit = static_cast<decltype(record.energyLimit)>(energyLimit_);
        record.motorBias = static_cast<decltype(record.motorBias)>(motorBias_);
        record.motorLimit = static_cast<decltype(record.motorLimit)>(motorLimit_);
    }

private:
    std::uint16_t continuousCurrentLimit_;
    std::uint16_t energyLimit_;
    std::uint16_t motorBias_;
    std::uint16_t motorLimit_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
