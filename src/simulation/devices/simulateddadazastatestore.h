#pragma once

#include <cstdint>
#include <memory>

#include "simulation/connectedproducts/simulateddadazastage.h"
#include "simulation/devices/isimulateddadazastatestore.h"
#include "simulation/simulatedstatusstoreslot.h"
#include "simulation/simulatedstorelock.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The state of a simulated compact DC servo controller: one slot per record
// on the store's one recursive mutex, starting from the stage's records and
// the product's constants. Adjusted on write: a negative backlash distance
// is kept as 0; a jog record's minimum velocity is always the stage
// family's; the channel enable state is the status record's enabled bit
// (1 sets it, anything else clears it; read back as 1 or 2). The hardware
// information, travel and rotary flag are fixed at construction.
// Contract as ISimulatedDadazAStateStore.
class SimulatedDadazAStateStore final : private SimulatedStoreLock,
                                        public ISimulatedDadazAStateStore,
                                        public DcPidParamsStoreSlot,
                                        public DigitalOutputsStoreSlot,
                                        public GeneralMoveParamsStoreSlot,
                                        public HomeParamsStoreSlot,
                                        public JogParamsStoreSlot,
                                        public TesselIoTriggerParamsStoreSlot,
                                        public TesselMmiParamsStoreSlot,
                                        public TesselPositionTriggerParamsStoreSlot,
                                        public LimitSwitchParamsStoreSlot,
                                        public MoveAbsoluteParamsStoreSlot,
                                        public MoveRelativeParamsStoreSlot,
                                        public VelocityParamsStoreSlot,
                                        public UniversalStatusWithEnableStoreSlot {
public:
    // Copies the stage's values; the stage is not kept.
    SimulatedDadazAStateStore(std::uint32_t serialNumber, const ConnectedProducts::SimulatedDadazAStage& stage);

    std::int32_t GetMaxPosition() override { return maxPosition_; }
    bool GetHasRotaryActuator() override { return rotary_; }
    ZORV_HardwareInfo GetHardwareInfo() override { return hardwareInfo_; }

private:
    const ZORV_HardwareInfo hardwareInfo_;
    const std::int32_t maxPosition_;
    const bool rotary_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
