#pragma once

#include <cstdint>

#include "simulation/connectedproducts/simulatedbrushlesschannelstage.h"
#include "simulation/devices/simulatednarrowingstageaxisstoreslot.h"
#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/simulatedloopstoreslots.h"
#include "simulation/iactuatorinforeadonlystore.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/isimulatedrecordstores.h"
#include "simulation/simulatedrackvariant.h"
#include "simulation/simulatedstatusstoreslot.h"
#include "simulation/simulatedstorelock.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The state of a bay of the simulated benchtop brushless rack: one slot per
// record on the store's one recursive mutex, starting from the stage's
// records, the bay's constants and the brushless channels' common records
// (SimulatedBrushlessChannelRecords). Adjusted on write as its firmware
// does: a negative backlash distance is kept as 0; a home record keeps limit
// switch 1 and offset 0; a jog record minimum velocity 0; a motor-output
// record motor bias 0; a current-loop record phase 2; the profile keeps its
// fixed mode and takes only the jerk; the stage-axis record takes only a
// narrower travel (within the stage's own). Loop sets are kept per scenario
// as the stage gives them (current loop: 1 normal, 2 settled; position
// loop: 1 to 3); a scenario the store lacks reads a zero record without
// being added, a set adds it. The channel enable state is the universal
// status's enabled bit. The hardware information (the rack's model, from
// the shared variant), knob record start, travel and rotary flag are fixed
// at construction.
//
// Any thread; each call takes the mutex for its own duration and cannot
// fail. Owned by the bay, which outlives every feature and engine holding
// it.
class SimulatedWendrXLogicalChannelStateStore final : private SimulatedStoreLock,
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
                                                      public UniversalStatusWithEnableStoreSlot,
                                                      public SimulatedNarrowingStageAxisStoreSlot {
public:
    // Copies the stage's values and the variant's model; keeps neither. A
    // null variant gives an empty model.
    SimulatedWendrXLogicalChannelStateStore(std::uint32_t serialNumber,
                                            const ConnectedProducts::SimulatedBrushlessChannelStage& stage,
                                            const SimulatedRackVariant* variant);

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
