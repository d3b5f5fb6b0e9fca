#pragma once

#include <cstdint>

#include "simulation/features/piezoinertialmotor/isimulatedinertialstores.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/simulatedstorelock.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The unit-wide state of a simulated four-channel compact inertial motor
// controller: hardware information (fixed at construction), the one
// channel-enable mode every channel's engine consults, and the stage
// selection. Any thread; every call takes the store's one recursive mutex
// for its own duration and cannot fail. Owned by the controller.
class SimulatedOttreBMainUnitStateStore final
    : private SimulatedStoreLock,
      public virtual IHardwareInfoReadOnlyStore,
      public Features::PiezoInertialMotor::SimulatedTesselChannelEnableStoreSlot,
      public Features::PiezoInertialMotor::SimulatedStageSelectParamsStoreSlot {
public:
    explicit SimulatedOttreBMainUnitStateStore(std::uint32_t serialNumber);

    ZORV_HardwareInfo GetHardwareInfo() override { return hardwareInfo_; }

private:
    const ZORV_HardwareInfo hardwareInfo_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
