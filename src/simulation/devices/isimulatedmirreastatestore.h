#pragma once

#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/isimulatedsolenoidstores.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/isimulatedrecordstores.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The live state of a simulated compact solenoid controller, one value per
// record its responders and its engine answer for. The channel enable state
// is bit 31 of the solenoid status bits.
//
// Any thread; every call takes the store's one recursive mutex for its own
// duration (a get returns a copy, a set copies in) and cannot fail. Owned by
// the controller, which outlives every responder and the engine.
class ISimulatedMirreAStateStore : public virtual IChannelEnableStateStore,
                                   public virtual IHardwareInfoReadOnlyStore,
                                   public virtual ITesselIoTriggerParamsStore,
                                   public virtual ITesselMmiParamsStore,
                                   public virtual Features::ISimulatedAvModesStore,
                                   public virtual Features::ISimulatedSolenoidCycleParamsStore,
                                   public virtual Features::ISimulatedSolenoidInterlockModeStore,
                                   public virtual Features::ISimulatedSolenoidOperatingModeStore,
                                   public virtual Features::ISimulatedSolenoidStateStore,
                                   public virtual Features::ISimulatedSolenoidStatusStore {};

}  // namespace Corvelin::MotionControl::Simulation::Devices
