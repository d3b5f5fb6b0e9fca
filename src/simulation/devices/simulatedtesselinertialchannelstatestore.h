#pragma once

#include "simulation/devices/isimulatedtesselinertialchannelstatestore.h"
#include "simulation/simulatedstorelock.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The state of one channel of a simulated compact inertial motor
// controller: one slot per record on the store's one recursive mutex,
// starting from the firmware values (status position 0, enabled and active).
// A controller's own store may derive from it to add its unit-wide records
// on the same mutex. Contract as ISimulatedTesselInertialChannelStateStore.
class SimulatedTesselInertialChannelStateStore : protected SimulatedStoreLock,
                                                 public virtual ISimulatedTesselInertialChannelStateStore,
                                                 public DcPidParamsStoreSlot,
                                                 public MoveAbsoluteParamsStoreSlot,
                                                 public MoveRelativeParamsStoreSlot,
                                                 public Features::PiezoInertialMotor::PiezoInertialMotorStatusStoreSlot,
                                                 public Features::PiezoInertialMotor::SimulatedConversionFactorsStoreSlot,
                                                 public Features::PiezoInertialMotor::SimulatedDriveOperationsParamsStoreSlot,
                                                 public Features::PiezoInertialMotor::SimulatedTesselFeedbackSignalParamsStoreSlot,
                                                 public Features::PiezoInertialMotor::SimulatedTesselJogParamsStoreSlot,
                                                 public Features::PiezoInertialMotor::SimulatedTesselMmiParamsStoreSlot,
                                                 public Features::PiezoInertialMotor::SimulatedTesselIoTriggerParamsStoreSlot,
                                                 public Features::PiezoInertialMotor::SimulatedTesselTriggerParamsStoreSlot,
                                                 public Features::PiezoInertialMotor::SimulatedPositionCountsStoreSlot {
public:
    SimulatedTesselInertialChannelStateStore();
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
