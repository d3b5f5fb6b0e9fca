#pragma once

#include <cstdint>

#include "simulation/devices/isimulatedzubrbmainunitstatestore.h"
#include "simulation/simulatedmovesyncarraystoreslot.h"
#include "simulation/simulatedstorelock.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The main unit's state: a fixed hardware record ("ZUBRB", three channels,
// the constructor's serial number), the firmware's Ethernet settings, and
// empty synchronised-move records until the host sets them. Contract as
// ISimulatedZubrBMainUnitStateStore.
class SimulatedZubrBMainUnitStateStore : protected SimulatedStoreLock,
                                         public virtual ISimulatedZubrBMainUnitStateStore,
                                         public MoveSyncArrayStoreSlot,
                                         public MoveSyncParamsStoreSlot,
                                         public MoveSyncStartParamsStoreSlot,
                                         public Features::PiezoInertialMotor::PiezoInertialMotorEthernetParamsStoreSlot {
public:
    explicit SimulatedZubrBMainUnitStateStore(std::uint32_t serialNumber);

    ZORV_HardwareInfo GetHardwareInfo() override { return hardware_; }

private:
    const ZORV_HardwareInfo hardware_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
