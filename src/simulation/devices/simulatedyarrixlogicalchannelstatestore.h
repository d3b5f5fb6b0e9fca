#pragma once

#include <cstdint>

#include "simulation/devices/isimulatedyarrixlogicalchannelstatestore.h"
#include "simulation/devices/simulatedyarrixlogicalchannelinitialconditions.h"
#include "simulation/features/piezo/simulatedpiezostatuswithenablestoreslot.h"
#include "simulation/simulatedstorelock.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The state of a simulated benchtop piezo channel: a slot per value on the
// store's one recursive mutex, each copied once from the initial conditions
// for the serial number. The hardware information is fixed. Contract as
// ISimulatedYarriXLogicalChannelStateStore; the single-channel unit's store
// adds its digital outputs on the same mutex.
class SimulatedYarriXLogicalChannelStateStore : protected SimulatedStoreLock,
                                                public virtual ISimulatedYarriXLogicalChannelStateStore,
                                                public Features::Piezo::SimulatedPiezoStatusWithEnableStoreSlot,
                                                public Features::Piezo::SimulatedMaxOutputVoltageParamsStoreSlot,
                                                public Features::Piezo::SimulatedMaxTravelStoreSlot,
                                                public Features::Piezo::SimulatedOutputVoltageControlSourceParamsStoreSlot,
                                                public Features::Piezo::SimulatedPiezoPositionLoopParamsStoreSlot,
                                                public Features::Piezo::SimulatedPositionControlModeStoreSlot,
                                                public Features::Piezo::SimulatedSlewRateParamsStoreSlot {
public:
    explicit SimulatedYarriXLogicalChannelStateStore(std::uint32_t serialNumber)
        : SimulatedYarriXLogicalChannelStateStore(SimulatedYarriXLogicalChannelInitialConditions::For(serialNumber)) {}
    explicit SimulatedYarriXLogicalChannelStateStore(const SimulatedYarriXLogicalChannelInitialConditions& initial)
        : SimulatedPiezoStatusWithEnableStoreSlot(storeMutex, initial.status),
          SimulatedMaxOutputVoltageParamsStoreSlot(storeMutex, initial.maxOutputVoltage),
          SimulatedMaxTravelStoreSlot(storeMutex, initial.maxTravel),
          SimulatedOutputVoltageControlSourceParamsStoreSlot(storeMutex, initial.controlSource),
          SimulatedPiezoPositionLoopParamsStoreSlot(storeMutex, initial.positionLoop),
          SimulatedPositionControlModeStoreSlot(storeMutex, initial.positionControlMode),
          SimulatedSlewRateParamsStoreSlot(storeMutex, initial.slewRates),
          hardwareInfo_(initial.hardwareInfo) {}

    ZORV_HardwareInfo GetHardwareInfo() override { return hardwareInfo_; }

private:
    const ZORV_HardwareInfo hardwareInfo_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
