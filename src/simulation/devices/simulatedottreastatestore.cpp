/*
 * Sets the starting state of the one-channel controller's store, including a hardware record that
 * carries the serial number.
 */
#include "simulation/devices/simulatedottreastatestore.h"

#include "simulation/devices/simulatedottreaconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The channel base is listed first, so it is default-constructed before the two unit slots, which
// receive the shared storeMutex. The stage selection starts value-initialised.
SimulatedOttreAStateStore::SimulatedOttreAStateStore(std::uint32_t serialNumber)
    : SimulatedTesselChannelEnableStoreSlot(storeMutex, SimulatedOttreAConstants::DefaultChannelEnableMode),
      SimulatedStageSelectParamsStoreSlot(storeMutex, ZORV_PZIM_StageSelectParams{}),
      hardwareInfo_(SimulatedOttreAConstants::HardwareInfo(SimulatedOttreAConstants::HardwareInfo_PartNumberFromFirmware,
                                                           SimulatedOttreAConstants::HardwareInfo_NotesFromFirmware,
                                                           SimulatedOttreAConstants::NumberOfChannels, serialNumber)) {}

}  // namespace Corvelin::MotionControl::Simulation::Devices
