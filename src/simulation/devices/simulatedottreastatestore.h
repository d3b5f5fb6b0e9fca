#pragma once

#include <cstdint>

#include "simulation/devices/isimulatedottreastatestore.h"
#include "simulation/devices/simulatedtesselinertialchannelstatestore.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The state of a simulated single-channel compact inertial motor controller:
// the channel's slots and the unit's, all on one recursive mutex. The
// hardware information is fixed at construction. Contract as
// ISimulatedOttreAStateStore.
class SimulatedOttreAStateStore final : public SimulatedTesselInertialChannelStateStore,
                                        public virtual ISimulatedOttreAStateStore,
                                        public Features::PiezoInertialMotor::SimulatedTesselChannelEnableStoreSlot,
                                        public Features::PiezoInertialMotor::SimulatedStageSelectParamsStoreSlot {
public:
    explicit SimulatedOttreAStateStore(std::uint32_t serialNumber);

    ZORV_HardwareInfo GetHardwareInfo() override { return hardwareInfo_; }

private:
    const ZORV_HardwareInfo hardwareInfo_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
