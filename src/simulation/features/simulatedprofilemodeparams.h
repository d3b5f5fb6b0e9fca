#pragma once

#include <cstdint>

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A stage's default ProfileModeParams as a simulated stage states it;
// CopyToStruct writes exactly the fields given here and leaves every other
// byte of the record as the caller set it. Any thread; cannot fail.
class SimulatedProfileModeParams {
public:
    SimulatedProfileModeParams(
        std::uint32_t jerk,
        ZORV_ProfileMode mode)
        : jerk_(jerk),
          mode_(mode) {}
    virtual ~SimulatedProfileModeParams() = default;

    void CopyToStruct(ZORV_ProfileModeParams& record) const {
        record.jerk = static_cast<decltype(record.jerk)>(jerk_);
        record.profile = static_cast<decltype(record.profile)>(mode_);
    }

private:
    std::uint32_t jerk_;
    ZORV_ProfileMode mode_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
