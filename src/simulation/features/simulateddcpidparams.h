#pragma once

#include <cstdint>

#include "api/zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A DC servo-loop record as a simulated stage states it (arguments in the
// stage tables' order, not the record's).
class SimulatedDcPidParams {
public:
    SimulatedDcPidParams(std::uint32_t derivative, ZORV_DcPidUpdateFilter updateFilter, std::uint32_t integral,
                         std::uint32_t integralLimit, std::uint32_t proportional)
        : derivative_(derivative),
          updateFilter_(updateFilter),
          integral_(integral),
          integralLimit_(integralLimit),
          proportional_(proportional) {}

    void CopyToStruct(ZORV_DcPidParams& record) const {
        record.proportional = proportional_;
        record.integral = integral_;
        record.derivative = derivative_;
        record.integralLimit = integralLimit_;
        record.updateFilter = updateFilter_;
    }

private:
    std::uint32_t derivative_;
    ZORV_DcPidUpdateFilter updateFilter_;
    std::uint32_t integral_;
    std::uint32_t integralLimit_;
    std::uint32_t proportional_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
