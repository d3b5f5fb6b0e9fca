#pragma once

#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/isimulatedindexedstores.h"
#include "simulation/iactuatorinforeadonlystore.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/isimulatedrecordstores.h"
#include "simulation/iuniversalstatusstore.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The live state of a simulated compact brushless controller, one value per
// record its features answer for (the compact DC servo's without the DC PID
// loop and with read-only limit switches, plus the brushless loops, motor
// output, stage axis and track-and-settle). The status record is the
// universal one, seen by the engine through a status adapter.
//
// Any thread; every call takes the store's one recursive mutex for its own
// duration (a get returns a copy, a set copies in) and cannot fail. Owned by
// the controller, which outlives every feature and engine holding it.
class ISimulatedFeltrAStateStore : public virtual IActuatorInfoReadOnlyStore,
                                   public virtual IChannelEnableStateStore,
                                   public virtual IDigitalOutputsStore,
                                   public virtual IGeneralMoveParamsStore,
                                   public virtual IHardwareInfoReadOnlyStore,
                                   public virtual IHomeParamsStore,
                                   public virtual IJogParamsStore,
                                   public virtual ITesselIoTriggerParamsStore,
                                   public virtual ITesselMmiParamsStore,
                                   public virtual ITesselPositionTriggerParamsStore,
                                   public virtual ILimitSwitchParamsReadOnlyStore,
                                   public virtual IMoveAbsoluteParamsStore,
                                   public virtual IMoveRelativeParamsStore,
                                   public virtual Features::ISimulatedCurrentLoopParamsStore,
                                   public virtual Features::ISimulatedMotorOutputParamsStore,
                                   public virtual Features::ISimulatedPositionLoopParamsStore,
                                   public virtual Features::ISimulatedStageAxisParamsStore,
                                   public virtual Features::ISimulatedTrackSettleParamsStore,
                                   public virtual IUniversalStatusStore,
                                   public virtual IVelocityParamsStore {};

}  // namespace Corvelin::MotionControl::Simulation::Devices
