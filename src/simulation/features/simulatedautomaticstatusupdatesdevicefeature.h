#pragma once

#include <cstdint>

#include "simulation/features/simulatedstatusupdatesdevicefeature.h"
#include "simulation/imovementstatusstore.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Motor status updates: kind 1 (the universal motor controller's channels)
// starts on 0x0013 and pushes 0x0494, any other kind starts on 0x0011 and
// pushes 0x0491; both answer 0x0490 with 0x0491 and 0x0493 with 0x0494. The
// record is the channel's status packet. The kind is the host-side start
// command, carried as its number. Contract as the base.
class SimulatedAutomaticStatusUpdatesDeviceFeature final : public SimulatedStatusUpdatesDeviceFeature {
public:
    // The ticker stops before this part of the object goes.
    ~SimulatedAutomaticStatusUpdatesDeviceFeature() override { StopTicking(); }
    SimulatedAutomaticStatusUpdatesDeviceFeature(IMovementStatusStore& store, std::uint16_t kind,
                                                 ISimulatedTickSource& ticks);

    static std::uint16_t GetStartUpdateMessagesCommandId(std::uint16_t kind);
    std::uint16_t GetStatusUpdateCommandId() const { return pushId_; }

private:
    std::uint16_t pushId_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
