#pragma once

#include <cstdint>

#include "simulation/connectedproducts/simulatedfeltrastage.h"
#include "simulation/devices/isimulatedfeltrastatestore.h"
#include "simulation/features/simulatedloopstoreslots.h"
#include "simulation/simulatedstatusstoreslot.h"
#include "simulation/simulatedstorelock.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The state of a simulated compact brushless controller: one slot per record
// on the store's one recursive mutex, starting from the stage's records and
// the product's constants. Adjusted on write as its firmware does: home
// parameters keep limit switch 1 and offset 0; a jog record's minimum
// velocity is the family's; a negative backlash distance is kept as 0; the
// panel record's third preset position and the word after it are cleared;
// the motor bias is the family's; a current-loop record is kept with phase
// 2; the stage-axis record takes only a narrower travel (within the stage's
// own), every other field keeps its value. The channel enable state is the
// status record's enabled bit. The hardware information, travel and rotary
// flag are fixed at construction. Contract as ISimulatedFeltrAStateStore.
class SimulatedFeltrAStateStore final : private SimulatedStoreLock,
                                        public ISimulatedFeltrAStateStore,
                                        public DigitalOutputsStoreSlot,
                                        public GeneralMoveParamsStoreSlot,
                                        public HomeParamsStoreSlot,
                                        public JogParamsStoreSlot,
                                        public TesselIoTriggerParamsStoreSlot,
                                        public TesselMmiParamsStoreSlot,
                                        public TesselPositionTriggerParamsStoreSlot,
                                        public MoveAbsoluteParamsStoreSlot,
                                        public MoveRelativeParamsStoreSlot,
                                        public Features::CurrentLoopParamsStoreSlot,
                                        public Features::SimulatedMotorOutputParamsStoreSlot,
                                        public Features::PositionLoopParamsStoreSlot,
                                        public Features::SimulatedTrackSettleParamsStoreSlot,
                                        public VelocityParamsStoreSlot,
                                        public UniversalStatusWithEnableStoreSlot {
public:
    // Copies the stage's values; the stage is not kept.
    SimulatedFeltrAStateStore(std::uint32_t serialNumber, const ConnectedProducts::SimulatedFeltrAStage& stage);

    std::int32_t GetMaxPosition() override { return maxPosition_; }
    bool GetHasRotaryActuator() override { return rotary_; }
    ZORV_HardwareInfo GetHardwareInfo() override { return hardwareInfo_; }
    // The host cannot write them.
    ZORV_LimitSwitchParams GetLimitSwitchParams() override { return limitSwitch_; }

    ZORV_StageAxisParams GetStageAxisParams() override { return stageAxis_.Read(); }
    void SetStageAxisParams(const ZORV_StageAxisParams& params) override;

private:
    const ZORV_HardwareInfo hardwareInfo_;
    const ZORV_LimitSwitchParams limitSwitch_;
    const std::int32_t maxPosition_;
    const bool rotary_;
    // The stage's own travel, which a written record may only narrow.
    const std::int32_t stageMinPosition_;
    const std::int32_t stageMaxPosition_;
    SimulatedStoreCell<ZORV_StageAxisParams> stageAxis_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
