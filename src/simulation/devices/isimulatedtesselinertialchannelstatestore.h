#pragma once

#include "simulation/features/piezoinertialmotor/isimulatedinertialstores.h"
#include "simulation/isimulatedrecordstores.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The live state of one channel of a simulated compact inertial motor
// controller: every record its channel responders and its engine read and
// write. Setting the position counts, with any values, zeroes both counts
// and the status position.
//
// Any thread; every call takes the store's one recursive mutex for its own
// duration and cannot fail. Owned by the controller, which outlives every
// responder and engine.
class ISimulatedTesselInertialChannelStateStore
    : public virtual IDcPidParamsStore,
      public virtual IMoveAbsoluteParamsStore,
      public virtual IMoveRelativeParamsStore,
      public virtual Features::PiezoInertialMotor::IPiezoInertialMotorStatusStore,
      public virtual Features::PiezoInertialMotor::ISimulatedConversionFactorsStore,
      public virtual Features::PiezoInertialMotor::ISimulatedDriveOperationsParamsStore,
      public virtual Features::PiezoInertialMotor::ISimulatedTesselFeedbackSignalParamsStore,
      public virtual Features::PiezoInertialMotor::ISimulatedTesselJogParamsStore,
      public virtual Features::PiezoInertialMotor::ISimulatedTesselMmiParamsStore,
      public virtual Features::PiezoInertialMotor::ISimulatedTesselIoTriggerParamsStore,
      public virtual Features::PiezoInertialMotor::ISimulatedTesselTriggerParamsStore,
      public virtual Features::PiezoInertialMotor::ISimulatedPositionCountsStore {};

}  // namespace Corvelin::MotionControl::Simulation::Devices
