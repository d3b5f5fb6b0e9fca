#pragma once

#include "simulation/devices/simulatednesbiaconstants.h"
#include "simulation/features/piezo/isimulatedpiezoparameterstores.h"
#include "simulation/features/piezo/isimulatedpiezostores.h"
#include "simulation/simulatedstorelock.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// One piezo axis of a simulated compact optical tracking controller: its
// position-loop constants, position control mode and piezo status (the
// axis's piezo engine advances the status), as slots on one recursive mutex.
// Contract as the record stores (simulatedrecordstore.h). An axis never
// answers a hardware-information request (the head does), so it holds none.
class SimulatedNesbiASubchannelStateStore final : private SimulatedStoreLock,
                                                  public Features::Piezo::SimulatedPiezoPositionLoopParamsStoreSlot,
                                                  public Features::Piezo::SimulatedPositionControlModeStoreSlot,
                                                  public Features::Piezo::SimulatedPiezoStatusStoreSlot {
public:
    SimulatedNesbiASubchannelStateStore()
        : SimulatedPiezoPositionLoopParamsStoreSlot(storeMutex, SimulatedNesbiAConstants::DefaultPositionLoopParams),
          SimulatedPositionControlModeStoreSlot(storeMutex, SimulatedNesbiAConstants::DefaultPositionControlMode),
          SimulatedPiezoStatusStoreSlot(storeMutex, SimulatedNesbiAConstants::DefaultAxisStatus) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
