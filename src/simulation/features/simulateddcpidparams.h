#pragma once

#include <cstdint>

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A stage's default DcPidParams as a simulated stage states it;
// CopyToStruct writes exactly the fields given here and leaves every other
// byte of the record as the caller set it. Any thread; cannot fail.
class SimulatedDcPidParams {
public:
    SimulatedDcPidParams(
        std::uint32_t derivative,
        ZORV_DcPidUpdateFilter updateFilter,
        std::uint32_t integral,
        std::uint32_t integralLimit,
        std::uint32_t proportional)
        : derivative_(derivative),
          updateFilter_(updateFilter),
          integral_(integral),
          integralLimit_(integralLimit),
          proportional_(proportional) {}
    virtual ~SimulatedDcPidParams() = default;

    void CopyToStruct(ZORV_DcPidParams& record) const {
        record.derivative = static_cast<decltype(record.derivative)>(derivative_);
        record.updateFilter = static_cast<decltype(record.updateFilter)>(updateFilter_);
        record.integral = static_cast<decltype(record.integral)>(integral_);
        record.integralLimit = static_cast<decltype(record.integralLimit)>(integralLimit_);
        record.proportional = static_cast<decltype(record.proportional)>(proportional_);
    }

private:
    std::uint32_t derivative_;
    ZORV_DcPidUpdateFilter updateFilter_;
    std::uint32_t integral_;
    std::uint32_t integralLimit_;
    std::uint32_t proportional_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
