#pragma once

#include <cstdint>

#include "api/zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A home record as a simulated stage states it (arguments in the stage
// tables' order, not the record's).
class SimulatedHomeParams {
public:
    SimulatedHomeParams(ZORV_HomeDirection direction, ZORV_HomeLimitSwitch limitSwitch, std::int32_t offsetDistance,
                        std::uint32_t velocity)
        : direction_(direction), limitSwitch_(limitSwitch), offsetDistance_(offsetDistance), velocity_(velocity) {}

    void CopyToStruct(ZORV_HomeParams& record) const {
        record.direction = direction_;
        record.limitSwitch = limitSwitch_;
        record.velocity = velocity_;
        record.offsetDistance = offsetDistance_;
    }

private:
    ZORV_HomeDirection direction_;
    ZORV_HomeLimitSwitch limitSwitch_;
    std::int32_t offsetDistance_;
    std::uint32_t velocity_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
