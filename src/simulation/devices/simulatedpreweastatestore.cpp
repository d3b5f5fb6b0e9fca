/*
 * Fills the store once, at construction: each slot base gets the same storeMutex and its own
 * record from the initial conditions, so work on different records is serialised by one lock.
 */
#include "simulation/devices/simulatedpreweastatestore.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// SimulatedStoreLock must stay the first base: C++ builds bases in the order the class declares
// them, not in the order written here. hardwareInfo_ takes no mutex because it is const.
SimulatedPreweAStateStore::SimulatedPreweAStateStore(const SimulatedPreweAInitialConditions& initial)
    : DigitalOutputsStoreSlot(storeMutex, initial.digitalOutputs),
      SimulatedPrewenIoSettingsParamsStoreSlot(storeMutex, initial.ioSettings),
      TesselMmiLockStateStoreSlot(storeMutex, initial.mmiLockState),
      SimulatedPrewenMmiParamsStoreSlot(storeMutex, initial.mmiParams),
      SimulatedPrewenIoTriggerParamsStoreSlot(storeMutex, initial.ioTriggerParams),
      SimulatedMaxTravelStoreSlot(storeMutex, initial.maxTravel),
      SimulatedOutputVoltageControlSourceParamsStoreSlot(storeMutex, initial.outputVoltageControlSource),
      SimulatedOutputWaveformParamsGetterStoreSlot(storeMutex, initial.outputWaveformParams),
      SimulatedPiezoPositionLoopParamsStoreSlot(storeMutex, initial.positionLoopParams),
      SimulatedPiezoStatusWithEnableStoreSlot(storeMutex, initial.piezoStatus),
      SimulatedPositionControlModeStoreSlot(storeMutex, initial.positionControlMode),
      hardwareInfo_(initial.hardwareInfo) {}

}  // namespace Corvelin::MotionControl::Simulation::Devices
