/*
 * Starts the main unit's state from the product constants and the caller's serial number.
 */
#include "simulation/devices/simulatedzubrbmainunitstatestore.h"

#include "simulation/devices/simulatedzubrbconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// SimulatedStoreLock has to stay ahead of the slot bases, since bases are built in declaration
// order and the slots take storeMutex.
SimulatedZubrBMainUnitStateStore::SimulatedZubrBMainUnitStateStore(std::uint32_t serialNumber)
    : MoveSyncArrayStoreSlot(storeMutex),
      MoveSyncParamsStoreSlot(storeMutex, {}),
      MoveSyncStartParamsStoreSlot(storeMutex, {}),
      PiezoInertialMotorEthernetParamsStoreSlot(storeMutex, SimulatedZubrBConstants::EthernetParams_From_Firmware),
      hardware_(SimulatedZubrBConstants::HardwareInfo.ToRecord(serialNumber)) {}

}  // namespace Corvelin::MotionControl::Simulation::Devices
