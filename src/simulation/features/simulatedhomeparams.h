#pragma once

#include <cstdint>

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A stage's default HomeParams as a simulated stage states it;
// CopyToStruct writes exactly the fields given here and leaves every other
// byte of the record as the caller set it. Any thread; cannot fail.
class SimulatedHomeParams {
public:
    SimulatedHomeParams(
        ZORV_HomeDirection direction,
        ZORV_HomeLimitSwitch limitSwitch,
        std::int32_t offsetDistance,
        std::uint32_t velocity)
        : direction_(direction),
          limitSwitch_(limitSwitch),
          offsetDistance_(offsetDistance),
          velocity_(velocity) {}
    virtual ~SimulatedHomeParams() = default;

    void CopyToStruct(ZORV_HomeParams& record) const {
        record.direction = static_cast<decltype(record.direction)>(direction_);
        record.limitSwitch = static_cast<decltype(record.limitSwitch)>(limitSwitch_);
        record.offsetDistance = static_cast<decltype(record.offsetDistance)>(offsetDistance_);
        record.velocity = static_cast<decltype(record.velocity)>(velocity_);
    }

private:
    ZORV_HomeDirection direction_;
    ZORV_HomeLimitSwitch limitSwitch_;
    std::int32_t offsetDistance_;
    std::uint32_t velocity_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
