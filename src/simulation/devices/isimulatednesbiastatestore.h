#pragma once

#include "simulation/features/piezo/isimulatedtrackingstores.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/isimulatedrecordstores.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// Everything the tracking head of a simulated compact optical tracking
// controller holds, as the one store its responders share: each responder is
// handed the one interface it reads or writes. Contract as the record stores
// (simulatedrecordstore.h); the status changes by itself on the store's
// signal ticks.
class ISimulatedNesbiAStateStore : public virtual IHardwareInfoReadOnlyStore,
                                   public virtual Features::Piezo::IOrbisenseModeStore,
                                   public virtual Features::Piezo::IOrbisenseStatusReadOnlyStore,
                                   public virtual Features::Piezo::IOrbisenseCircleParamsStore,
                                   public virtual Features::Piezo::IOrbisenseRangeParamsStore,
                                   public virtual Features::Piezo::IOrbisensePhaseCompensationParamsStore,
                                   public virtual Features::Piezo::INesbinIoTriggerParamsStore,
                                   public virtual Features::Piezo::IOrbisenseCircleHomePositionParamsStore,
                                   public virtual Features::Piezo::IOrbisenseGainParamsStore,
                                   public virtual Features::Piezo::IOrbisenseTrackThresholdStore,
                                   public virtual Features::Piezo::INesbinMmiParamsStore,
                                   public virtual Features::Piezo::IOrbisenseUlvaroIoSettingsStore,
                                   public virtual Features::Piezo::IOrbisenseFeedbackSourceStore,
                                   public virtual ITesselMmiLockStateStore,
                                   public virtual Features::Piezo::IOrbisenseCircleDiameterLookupTableStore,
                                   public virtual Features::Piezo::IOrbisenseCircleDiameterStore {};

}  // namespace Corvelin::MotionControl::Simulation::Devices
