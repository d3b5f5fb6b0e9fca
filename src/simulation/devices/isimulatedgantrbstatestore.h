#pragma once

#include "zorv_qv_native.h"
#include "simulation/iactuatorinforeadonlystore.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/isimulatedrecordstores.h"
#include "simulation/istepperstatusreadonlystore.h"
#include "simulation/iuniversalstatusstore.h"
#include "utilities/inotificationprovider.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The live state of a simulated compact stepper controller, one value per
// record its features answer for. The status is one stepper record
// (position, encoder count, bits); the engine and the move features see it
// as a universal status without velocity or current, and the channel enable
// state is its bit 31.
//
// Any thread; every call but the two actuator getters takes the store's one
// recursive mutex for its own duration (a get returns a copy, a set copies
// in) and cannot fail. Owned by the controller, which outlives every feature
// and engine holding it.
class ISimulatedGantrBStateStore : public virtual IActuatorInfoReadOnlyStore,
                                   public virtual IChannelEnableStateStore,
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
                                   public virtual IStepperStatusReadOnlyStore,
                                   public virtual IVelocityParamsStore,
                                   public virtual IBowIndexStore,
                                   public virtual IPowerParamsStore,
                                   public virtual IEncoderCounterStore,
                                   public virtual ITesselMmiLockStateStore {
public:
    // Stores the record as given; raises nothing.
    virtual void SetStepperStatus(const ZORV_StepperStatus& status) = 0;
    // Where a written universal status is announced (44, stepper status
    // changed, with 0 and 0), raised under the store's mutex. Lives as long
    // as the store; consumers unregister before they go.
    virtual MotionControl::Devices::Features::INotificationProvider& StatusNotifications() = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
