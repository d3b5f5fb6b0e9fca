#pragma once

#include "simulation/iactuatorinforeadonlystore.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/isimulatedrecordstores.h"
#include "simulation/istepperstatusreadonlystore.h"
#include "simulation/iuniversalstatusstore.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The live state of a simulated linear stage with its integrated stepper
// controller, one value per record its features answer for. The status
// record is the stepper one (position, encoder count, status bits); the
// engine and the move features see it as universal status (velocity and
// motor current 0).
//
// Any thread; every call takes the store's one recursive mutex for its own
// duration (a get returns a copy, a set copies in) and cannot fail. Owned by
// the controller, which outlives every feature and engine holding it.
class ISimulatedAmbrelStateStore : public virtual IActuatorInfoReadOnlyStore,
                                   public virtual IButtonParamsStore,
                                   public virtual IChannelEnableStateStore,
                                   public virtual IGeneralMoveParamsStore,
                                   public virtual IHardwareInfoReadOnlyStore,
                                   public virtual IHomeParamsStore,
                                   public virtual IJogParamsStore,
                                   public virtual ILimitSwitchParamsStore,
                                   public virtual IMoveAbsoluteParamsStore,
                                   public virtual IMoveRelativeParamsStore,
                                   public virtual IPotentiometerParamsStore,
                                   public virtual IUniversalStatusStore,
                                   public virtual IStepperStatusReadOnlyStore,
                                   public virtual IVelocityParamsStore {};

}  // namespace Corvelin::MotionControl::Simulation::Devices
