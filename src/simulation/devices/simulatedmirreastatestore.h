#pragma once

#include <cstdint>

#include "simulation/devices/isimulatedmirreastatestore.h"
#include "simulation/simulatedstorelock.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The state of a simulated compact solenoid controller: one slot per record
// on the store's one recursive mutex, starting from the product's firmware
// values. The channel enable state is the status bits' enabled bit (1 sets
// it, anything else clears it; read back as 1 or 2). The hardware
// information is fixed at construction. Contract as
// ISimulatedMirreAStateStore.
class SimulatedMirreAStateStore final : private SimulatedStoreLock,
                                        public ISimulatedMirreAStateStore,
                                        public TesselIoTriggerParamsStoreSlot,
                                        public TesselMmiParamsStoreSlot,
                                        public Features::SimulatedAvModesStoreSlot,
                                        public Features::SimulatedSolenoidCycleParamsStoreSlot,
                                        public Features::SimulatedSolenoidInterlockModeStoreSlot,
                                        public Features::SimulatedSolenoidOperatingModeStoreSlot,
                                        public Features::SimulatedSolenoidStateStoreSlot,
                                        public Features::SimulatedSolenoidStatusStoreSlot {
public:
    explicit SimulatedMirreAStateStore(std::uint32_t serialNumber);

    ZORV_HardwareInfo GetHardwareInfo() override { return hardwareInfo_; }

    ZORV_EnableState GetChannelEnableState() override;
    void SetChannelEnableState(const ZORV_EnableState& state) override;

private:
    const ZORV_HardwareInfo hardwareInfo_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
