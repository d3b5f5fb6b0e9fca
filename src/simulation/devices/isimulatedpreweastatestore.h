#pragma once

#include "simulation/features/piezo/isimulatedpiezoparameterstores.h"
#include "simulation/features/piezo/isimulatedpiezostores.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/isimulatedrecordstores.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The live state of a simulated compact piezo controller with strain-gauge
// reader, one value per record its responders and its piezo engine answer
// for. The channel enable state is bit 31 of the piezo status bits; output
// voltage and position are read from the piezo status. The hardware
// information has no setter; the waveform parameters' setter is the shared
// slot's and nothing calls it (the simulation plays no waveform).
//
// Any thread; every call takes the store's one recursive mutex for its own
// duration (a get returns a copy, a set copies in) and cannot fail. Owned by
// the controller, which outlives every responder and the engine.
class ISimulatedPreweAStateStore : public virtual IChannelEnableStateStore,
                                   public virtual IDigitalOutputsStore,
                                   public virtual IHardwareInfoReadOnlyStore,
                                   public virtual Features::Piezo::ISimulatedPrewenIoSettingsParamsStore,
                                   public virtual ITesselMmiLockStateStore,
                                   public virtual Features::Piezo::ISimulatedPrewenMmiParamsStore,
                                   public virtual Features::Piezo::ISimulatedPrewenIoTriggerParamsStore,
                                   public virtual Features::Piezo::ISimulatedMaxTravelStore,
                                   public virtual Features::Piezo::ISimulatedOutputVoltageControlSourceParamsStore,
                                   public virtual Features::Piezo::ISimulatedOutputWaveformParamsGetterStore,
                                   public virtual Features::Piezo::ISimulatedPiezoPositionLoopParamsStore,
                                   public virtual Features::Piezo::ISimulatedPiezoStatusStore,
                                   public virtual Features::Piezo::ISimulatedPositionControlModeStore {};

}  // namespace Corvelin::MotionControl::Simulation::Devices
