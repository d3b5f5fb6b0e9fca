#pragma once

#include <cstdint>

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A stage's default GeneralMoveParams as a simulated stage states it;
// CopyToStruct writes exactly the fields given here and leaves every other
// byte of the record as the caller set it. Any thread; cannot fail.
class SimulatedGeneralMoveParams {
public:
    explicit SimulatedGeneralMoveParams(
        std::int32_t backlashDistance)
        : backlashDistance_(backlashDistance) {}
    virtual ~SimulatedGeneralMoveParams() = default;

    void CopyToStruct(ZORV_GeneralMoveParams& record) const {
        record.backlashDistance = static_cast<decltype(record.backlashDistance)>(backlashDistance_);
    }

private:
    std::int32_t backlashDistance_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
