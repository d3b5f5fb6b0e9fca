#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/simulatedstorecell.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The stage-axis slot of a motor channel's store (a bay of the brushless
// rack, a channel of the universal motor controller): a written record
// changes only the travel, and only within the stage's own (a wider minimum
// or maximum is held at the stage's). Any thread; on the
// store's one mutex; cannot fail.
class SimulatedNarrowingStageAxisStoreSlot : public virtual Features::ISimulatedStageAxisParamsStore {
public:
    SimulatedNarrowingStageAxisStoreSlot(std::recursive_mutex& mutex, const ZORV_StageAxisParams& stage)
        : stageMinPosition_(stage.minPosition), stageMaxPosition_(stage.maxPosition), cell_(mutex, stage) {}

    ZORV_StageAxisParams GetStageAxisParams() override { return cell_.Read(); }
    void SetStageAxisParams(const ZORV_StageAxisParams& params) override {
        cell_.Update([this, &params](ZORV_StageAxisParams& stored) {
            stored.minPosition = std::max(params.minPosition, stageMinPosition_);
            stored.maxPosition = std::min(params.maxPosition, stageMaxPosition_);
        });
    }

private:
    const std::int32_t stageMinPosition_;
    const std::int32_t stageMaxPosition_;
    SimulatedStoreCell<ZORV_StageAxisParams> cell_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
