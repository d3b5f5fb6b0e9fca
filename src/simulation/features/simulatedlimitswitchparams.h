#pragma once

#include <cstdint>

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A stage's default LimitSwitchParams as a simulated stage states it;
// CopyToStruct writes exactly the fields given here and leaves every other
// byte of the record as the caller set it. Any thread; cannot fail.
class SimulatedLimitSwitchParams {
public:
    SimulatedLimitSwitchParams(
        ZORV_HardLimitOperatingMode clockwiseHardLimit,
        ZORV_HardLimitOperatingMode counterclockwiseHardLimit,
        std::int32_t clockwiseSoftLimit,
        std::int32_t counterclockwiseSoftLimit,
        ZORV_SoftLimitOperatingMode softLimitMode)
        : clockwiseHardLimit_(clockwiseHardLimit),
          counterclockwiseHardLimit_(counterclockwiseHardLimit),
          clockwiseSoftLimit_(clockwiseSoftLimit),
          counterclockwiseSoftLimit_(counterclockwiseSoftLimit),
          softLimitMode_(softLimitMode) {}
    virtual ~SimulatedLimitSwitchParams() = default;

    void CopyToStruct(ZORV_LimitSwitchParams& record) const {
        record.clockwiseHardLimit = static_cast<decltype(record.clockwiseHardLimit)>(clockwiseHardLimit_);
        record.counterclockwiseHardLimit = static_cast<decltype(record.counterclockwiseHardLimit)>(counterclockwiseHardLimit_);
        record.clockwiseSoftLimit = static_cast<decltype(record.clockwiseSoftLimit)>(clockwiseSoftLimit_);
        record.counterclockwiseSoftLimit = static_cast<decltype(record.counterclockwiseSoftLimit)>(counterclockwiseSoftLimit_);
        record.softLimitMode = static_cast<decltype(record.softLimitMode)>(softLimitMode_);
    }

private:
    ZORV_HardLimitOperatingMode clockwiseHardLimit_;
    ZORV_HardLimitOperatingMode counterclockwiseHardLimit_;
    std::int32_t clockwiseSoftLimit_;
    std::int32_t counterclockwiseSoftLimit_;
    ZORV_SoftLimitOperatingMode softLimitMode_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
