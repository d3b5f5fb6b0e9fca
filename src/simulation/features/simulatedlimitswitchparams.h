#pragma once

#include <cstdint>

#include "api/zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A limit-switch record as a simulated stage states it, in record order.
class SimulatedLimitSwitchParams {
public:
    SimulatedLimitSwitchParams(ZORV_HardLimitOperatingMode clockwiseHardLimit,
                               ZORV_HardLimitOperatingMode counterclockwiseHardLimit, std::int32_t clockwiseSoftLimit,
                               std::int32_t counterclockwiseSoftLimit, ZORV_SoftLimitOperatingMode softLimitMode)
        : clockwiseHardLimit_(clockwiseHardLimit),
          counterclockwiseHardLimit_(counterclockwiseHardLimit),
          clockwiseSoftLimit_(clockwiseSoftLimit),
          counterclockwiseSoftLimit_(counterclockwiseSoftLimit),
          softLimitMode_(softLimitMode) {}

    void CopyToStruct(ZORV_LimitSwitchParams& record) const {
        record.clockwiseHardLimit = clockwiseHardLimit_;
        record.counterclockwiseHardLimit = counterclockwiseHardLimit_;
        record.clockwiseSoftLimit = clockwiseSoftLimit_;
        record.counterclockwiseSoftLimit = counterclockwiseSoftLimit_;
        record.softLimitMode = softLimitMode_;
    }

private:
    ZORV_HardLimitOperatingMode clockwiseHardLimit_;
    ZORV_HardLimitOperatingMode counterclockwiseHardLimit_;
    std::int32_t clockwiseSoftLimit_;
    std::int32_t counterclockwiseSoftLimit_;
    ZORV_SoftLimitOperatingMode softLimitMode_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
