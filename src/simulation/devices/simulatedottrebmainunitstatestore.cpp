/*
 * Sets the starting state shared by the whole four-channel unit; the channels' own values live in
 * separate stores.
 */
#include "simulation/devices/simulatedottrebmainunitstatestore.h"

#include "simulation/devices/simulatedottrebconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// SimulatedStoreLock is the first direct base listed, so storeMutex exists before the slots that
// take it. The record reports four channels under one serial number and is const from then on.
SimulatedOttreBMainUnitStateStore::SimulatedOttreBMainUnitStateStore(std::uint32_t serialNumber)
    : SimulatedTesselChannelEnableStoreSlot(storeMutex, SimulatedOttreBConstants::DefaultChannelEnableMode),
      SimulatedStageSelectParamsStoreSlot(storeMutex, ZORV_PZIM_StageSelectParams{}),
      hardwareInfo_(SimulatedOttreBConstants::HardwareInfo(SimulatedOttreBConstants::HardwareInfo_PartNumberFromFirmware,
                                                           SimulatedOttreBConstants::HardwareInfo_NotesFromFirmware,
                                                           SimulatedOttreBConstants::NumberOfChannels, serialNumber)) {}

}  // namespace Corvelin::MotionControl::Simulation::Devices
