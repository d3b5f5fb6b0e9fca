#pragma once

#include "simulation/iactuatorinforeadonlystore.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/isimulatedrecordstores.h"
#include "simulation/iuniversalstatusstore.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The live state of a simulated compact DC servo controller, one value per
// record its features answer for. The status record is the universal one;
// the engine and the move and status features see it through a status
// adapter built on IUniversalStatusStore, which also gives the status
// packet.
//
// Any thread; every call takes the store's one recursive mutex for its own
// duration (a get returns a copy, a set copies in) and cannot fail. Owned by
// the controller, which outlives every feature and engine holding it.
class ISimulatedDadazAStateStore : public virtual IActuatorInfoReadOnlyStore,
                                   public virtual IChannelEnableStateStore,
                                   public virtual IDcPidParamsStore,
                                   public virtual IDigitalOutputsStore,
                                   public virtual IGeneralMoveParamsStore,
                                   public virtual IHardwareInfoReadOnlyStore,
                                   public virtual IHomeParamsStore,
                                   public virtual IJogParamsStore,
                                   public virtual ITesselIoTriggerParamsStore,
                                   public virtual ITesselMmiParamsStore,
                                   public virtual ITesselPositionTriggerParamsStore,
                                   public virtual ILimitSwitchParamsStore,
                                   public virtual IMoveAbsoluteParamsStore,
                                   public virtual IMoveRelativeParamsStore,
                                   public virtual IUniversalStatusStore,
                                   public virtual IVelocityParamsStore {};

}  // namespace Corvelin::MotionControl::Simulation::Devices
