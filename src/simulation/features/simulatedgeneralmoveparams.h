#pragma once

#include <cstdint>

#include "api/zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A general-move record as a simulated stage states it; copied into the
// public record when a controller's store takes its starting values.
class SimulatedGeneralMoveParams {
public:
    explicit SimulatedGeneralMoveParams(std::int32_t backlashDistance) : backlashDistance_(backlashDistance) {}

    void CopyToStruct(ZORV_GeneralMoveParams& record) const { record.backlashDistance = backlashDistance_; }

private:
    std::int32_t backlashDistance_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
