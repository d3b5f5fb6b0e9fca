#pragma once

#include <cstdint>

#include "simulation/connectedproducts/simulatedbrushlesschannelstage.h"
#include "simulation/devices/simulatednarrowingstageaxisstoreslot.h"
#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/simulatedloopstoreslots.h"
#include "simulation/iactuatorinforeadonlystore.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/isimulatedrecordstores.h"
#include "simulation/simulatedstatusstoreslot.h"
#include "simulation/simulatedstorelock.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The state of a brushless channel of the simulated universal motor
// controller: one slot per record on the store's one recursive mutex,
// starting from the stage's records and the channel's constants. Adjusted
// on write as its firmware does: a negative backlash distance is kept as 0;
// a current-loop record is kept with phase 2; the profile keeps its fixed
// mode and takes only the jerk; the stage-axis record takes only a narrower
// travel (within the stage's own). Loop sets are kept per scenario: the
// stage's normal set under 0 (the set the host asks for) and 1, its settled
// set under 2, one position-loop record under 1 to 3; a scenario the store
// lacks reads a zero record without being added, a set adds it. The status
// is the 16-byte channel record mirrored into the universal one; the
// channel enable state is its enabled bit. The hardware information, knob
// record start, travel and rotary flag come from the stage at construction.
//
// Any thread; each call takes the mutex for its own duration and cannot
// fail. Owned by the channel, which outlives every feature and engine
// holding it.
class SimulatedWybXBrushlessLogicalChannelStateStore final
    : private SimulatedStoreLock,
      public virtual IActuatorInfoReadOnlyStore,
      public virtual IHardwareInfoReadOnlyStore,
      public virtual ILimitSwitchParamsReadOnlyStore,
      public GeneralMoveParamsStoreSlot,
      public HomeParamsStoreSlot,
      public JogParamsStoreSlot,
      public MoveAbsoluteParamsStoreSlot,
      public MoveRelativeParamsStoreSlot,
      public Features::CurrentLoopParamsStoreSlot,
      public Features::SimulatedIoTriggerParamsStoreSlot,
      public Features::SimulatedLcdMoveParamsStoreSlot,
      public Features::SimulatedJoystickParamsStoreSlot,
      public Features::SimulatedMotorOutputParamsStoreSlot,
      public Features::PositionLoopParamsStoreSlot,
      public Features::SimulatedProfileModeParamsStoreSlot,
      public Features::SimulatedIoPositionTriggerEnableStateStoreSlot,
      public Features::SimulatedTrackSettleParamsStoreSlot,
      public VelocityParamsStoreSlot,
      public MirroredWybornStatusStoreSlot,
      public SimulatedNarrowingStageAxisStoreSlot {
public:
    // Copies the stage's values; the stage is not kept.
    SimulatedWybXBrushlessLogicalChannelStateStore(std::uint32_t serialNumber,
                                                   const ConnectedProducts::SimulatedBrushlessChannelStage& stage);

    std::int32_t GetMaxPosition() override { return maxPosition_; }
    bool GetHasRotaryActuator() override { return rotary_; }
    ZORV_HardwareInfo GetHardwareInfo() override { return hardwareInfo_; }
    // The host cannot write them.
    ZORV_LimitSwitchParams GetLimitSwitchParams() override { return limitSwitch_; }

private:
    const ZORV_HardwareInfo hardwareInfo_;
    const ZORV_LimitSwitchParams limitSwitch_;
    const std::int32_t maxPosition_;
    const bool rotary_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
