#pragma once

#include "simulation/devices/isimulatedpreweastatestore.h"
#include "simulation/devices/simulatedpreweainitialconditions.h"
#include "simulation/features/piezo/simulatedpiezostatuswithenablestoreslot.h"
#include "simulation/simulatedstorelock.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The state of a simulated compact piezo controller with strain-gauge reader:
// one slot per record on the store's one recursive mutex, each copied once
// from the initial conditions (no reference to them is kept). The enable
// state lives in the piezo status slot. The waveform parameters are answered
// only.
// Contract as ISimulatedPreweAStateStore.
class SimulatedPreweAStateStore final : private SimulatedStoreLock,
                                        public ISimulatedPreweAStateStore,
                                        public DigitalOutputsStoreSlot,
                                        public Features::Piezo::SimulatedPrewenIoSettingsParamsStoreSlot,
                                        public TesselMmiLockStateStoreSlot,
                                        public Features::Piezo::SimulatedPrewenMmiParamsStoreSlot,
                                        public Features::Piezo::SimulatedPrewenIoTriggerParamsStoreSlot,
                                        public Features::Piezo::SimulatedMaxTravelStoreSlot,
                                        public Features::Piezo::SimulatedOutputVoltageControlSourceParamsStoreSlot,
                                        public Features::Piezo::SimulatedOutputWaveformParamsGetterStoreSlot,
                                        public Features::Piezo::SimulatedPiezoPositionLoopParamsStoreSlot,
                                        public Features::Piezo::SimulatedPiezoStatusWithEnableStoreSlot,
                                        public Features::Piezo::SimulatedPositionControlModeStoreSlot {
public:
    explicit SimulatedPreweAStateStore(const SimulatedPreweAInitialConditions& initial);

    ZORV_HardwareInfo GetHardwareInfo() override { return hardwareInfo_; }

private:
    const ZORV_HardwareInfo hardwareInfo_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
