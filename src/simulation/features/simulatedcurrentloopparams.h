#pragma once

#include <cstdint>

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A stage's default CurrentLoopParams as a simulated stage states it;
// CopyToStruct writes exactly the fields given here and leaves every other
// byte of the record as the caller set it. Any thread; cannot fail.
class SimulatedCurrentLoopParams {
public:
    SimulatedCurrentLoopParams(
        std::uint16_t feedForward,
        std::uint16_t integral,
        std::uint16_t integralDeadBand,
        std::uint16_t integralLimit,
        ZORV_CurrentLoopPhase phase,
        std::uint16_t proportional,
        std::uint16_t scalingFactor)
        : feedForward_(feedForward),
          integral_(integral),
          integralDeadBand_(integralDeadBand),
          integralLimit_(integralLimit),
          phase_(phase),
          proportional_(proportional),
          scalingFactor_(scalingFactor) {}
    virtual ~SimulatedCurrentLoopParams() = default;

    void CopyToStruct(ZORV_CurrentLoopParams& record) const {
        record.feedForward = static_cast<decltype(record.feedForward)>(feedForward_);
        record.integral = static_cast<decltype(record.integral)>(integral_);
        record.integralDeadBand = static_cast<decltype(record.integralDeadBand)>(integralDeadBand_);
        record.integralLimit = static_cast<decltype(record.integralLimit)>(integralLimit_);
        record.phase = static_cast<decltype(record.phase)>(phase_);
        record.proportional = static_cast<decltype(record.proportional)>(proportional_);
        record.scalingFactor = static_cast<decltype(record.scalingFactor)>(scalingFactor_);
    }

private:
    std::uint16_t feedForward_;
    std::uint16_t integral_;
    std::uint16_t integralDeadBand_;
    std::uint16_t integralLimit_;
    ZORV_CurrentLoopPhase phase_;
    std::uint16_t proportional_;
    std::uint16_t scalingFactor_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
