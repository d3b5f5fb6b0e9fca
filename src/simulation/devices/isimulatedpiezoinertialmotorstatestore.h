#pragma once

#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/piezo/isimulatedpiezostores.h"
#include "simulation/features/piezoinertialmotor/isimulatedinertialstores.h"
#include "simulation/iactuatorinforeadonlystore.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/isimulatedrecordstores.h"
#include "simulation/iuniversalstatusstore.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The state of one channel of a simulated inertial stage controller (the
// single-channel one, and each channel of the three-channel one): its stage's
// travel, the channel's parameter records, its 12-byte status (position and
// bits; the enable state is bit 31 of it and the universal status a view of
// it), the position control mode, the stage axis, the trigger target and the
// unit's hardware information. Contract as simulatedrecordstore.h: any
// thread, each call under the store's one recursive mutex, nothing fails.
class ISimulatedPiezoInertialMotorStateStore
    : public virtual IActuatorInfoReadOnlyStore,
      public virtual IChannelEnableStateStore,
      public virtual IHardwareInfoReadOnlyStore,
      public virtual Features::PiezoInertialMotor::IPiezoInertialMotorAbnormalMoveDetectionParamsStore,
      public virtual Features::PiezoInertialMotor::IPiezoInertialMotorAmplifierOutputParamsStore,
      public virtual Features::PiezoInertialMotor::IPiezoInertialMotorClosedLoopMoveParamsStore,
      public virtual Features::PiezoInertialMotor::IPiezoInertialMotorClosedLoopParamsStore,
      public virtual Features::PiezoInertialMotor::IPiezoInertialMotorCurrentPositionReadOnlyStore,
      public virtual Features::PiezoInertialMotor::IPiezoInertialMotorEthernetParamsStore,
      public virtual Features::PiezoInertialMotor::IPiezoInertialMotorExternalTriggerConfigStore,
      public virtual Features::PiezoInertialMotor::IPiezoInertialMotorExternalTriggerParamsStore,
      public virtual Features::PiezoInertialMotor::IPiezoInertialMotorJogParamsStore,
      public virtual Features::PiezoInertialMotor::IPiezoInertialMotorOpenLoopMoveParamsStore,
      public virtual Features::PiezoInertialMotor::IPiezoInertialMotorStatusStore,
      public virtual Features::PiezoInertialMotor::IPiezoInertialMotorTriggerTargetPositionReadOnlyStore,
      public virtual Features::ISimulatedStageAxisParamsStore,
      public virtual Features::Piezo::ISimulatedPiezoStatusStore,
      public virtual Features::Piezo::ISimulatedPositionControlModeStore,
      public virtual IUniversalStatusStore {};

}  // namespace Corvelin::MotionControl::Simulation::Devices
