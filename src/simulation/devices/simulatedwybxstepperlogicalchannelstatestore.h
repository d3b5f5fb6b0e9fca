#pragma once

#include <cstdint>

#include "simulation/connectedproducts/simulatedwybxstepperstage.h"
#include "simulation/devices/simulatednarrowingstageaxisstoreslot.h"
#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/simulatedloopstoreslots.h"
#include "simulation/iactuatorinforeadonlystore.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/isimulatedrecordstores.h"
#include "simulation/simulatedstatusstoreslot.h"
#include "simulation/simulatedstorecell.h"
#include "simulation/simulatedstorelock.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The state of a stepper channel of the simulated universal motor
// controller: one slot per record on the store's one recursive mutex,
// starting from the actuator's records and the channel's constants. Kept on
// write as the brushless channel keeps them (shared slots and adjustments):
// a negative backlash distance as 0, a current-loop record with phase 2,
// the profile's jerk alone, the stage-axis record's travel only narrowed;
// the status is the 16-byte channel record mirrored into the universal
// one, the enable state its enabled bit. The actuator's one current-loop
// set is under scenario 0 (the host's); a scenario the store lacks reads a
// zero record and is not added, a set adds it. The encoder counter is
// stored as written and read back scaled (about 284 times, held within the
// 32-bit range). The hardware information, limit switches, travel and
// rotary flag are fixed at construction.
//
// Any thread; each call takes the mutex for its own duration and cannot
// fail. Owned by the channel, which outlives every feature and engine
// holding it.
class SimulatedWybXStepperLogicalChannelStateStore final
    : private SimulatedStoreLock,
      public virtual IActuatorInfoReadOnlyStore,
      public virtual IHardwareInfoReadOnlyStore,
      public virtual ILimitSwitchParamsReadOnlyStore,
      public virtual IEncoderCounterStore,
      public BowIndexStoreSlot,
      public DigitalOutputsStoreSlot,
      public GeneralMoveParamsStoreSlot,
      public HomeParamsStoreSlot,
      public JogParamsStoreSlot,
      public MoveAbsoluteParamsStoreSlot,
      public MoveRelativeParamsStoreSlot,
      public Features::CurrentLoopParamsStoreSlot,
      public Features::SimulatedIoTriggerParamsStoreSlot,
      public Features::SimulatedLcdMoveParamsStoreSlot,
      public Features::SimulatedJoystickParamsStoreSlot,
      public Features::SimulatedProfileModeParamsStoreSlot,
      public Features::SimulatedIoPositionTriggerEnableStateStoreSlot,
      public Features::SimulatedStepperLoopParamsStoreSlot,
      public VelocityParamsStoreSlot,
      public PowerParamsStoreSlot,
      public MirroredWybornStatusStoreSlot,
      public SimulatedNarrowingStageAxisStoreSlot {
public:
    // Copies the actuator's values; the actuator is not kept.
    SimulatedWybXStepperLogicalChannelStateStore(std::uint32_t serialNumber,
                                                 const ConnectedProducts::SimulatedWybXStepperStage& stage);

    std::int32_t GetMaxPosition() override { return maxPosition_; }
    bool GetHasRotaryActuator() override { return rotary_; }
    ZORV_HardwareInfo GetHardwareInfo() override { return hardwareInfo_; }
    // The host cannot write them.
    ZORV_LimitSwitchParams GetLimitSwitchParams() override { return limitSwitch_; }

    std::int32_t GetEncoderCounter() override;
    void SetEncoderCounter(const std::int32_t& value) override { encoderCounter_.Write(value); }

private:
    const ZORV_HardwareInfo hardwareInfo_;
    const ZORV_LimitSwitchParams limitSwitch_;
    const std::int32_t maxPosition_;
    const bool rotary_;
    SimulatedStoreCell<std::int32_t> encoderCounter_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
