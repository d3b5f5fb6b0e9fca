#pragma once

#include <cstdint>

#include "simulation/connectedproducts/simulatedzubrastage.h"
#include "simulation/devices/isimulatedpiezoinertialmotorstatestore.h"
#include "simulation/simulatedstorecell.h"
#include "simulation/simulatedstorelock.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The state of one channel of a simulated inertial stage controller, one
// slot per record on the store's one recursive mutex, starting from its
// stage's records: position 0, enabled and active (0xA0000000), open loop.
// Besides plain slots:
// - the enable state is bit 31 of the status (1 sets it, anything else
//   clears it); the current position and the universal status read the
//   status, and a universal status set writes position and bits (the
//   settled bit 0x2000 cleared);
// - a stage-axis set changes only the travel, held within the stage's own;
// - the trigger target is the travel's maximum scaled by the external
//   trigger's analogue-in gain and offset (gain x 10000 + offset) / 10000,
//   0 when not finite and saturated to 32 bits.
// The stage is read during construction only. Contract as
// ISimulatedPiezoInertialMotorStateStore.
class SimulatedPiezoInertialMotorChannelStateStore
    : protected SimulatedStoreLock,
      public virtual ISimulatedPiezoInertialMotorStateStore,
      public Features::PiezoInertialMotor::PiezoInertialMotorAbnormalMoveDetectionParamsStoreSlot,
      public Features::PiezoInertialMotor::PiezoInertialMotorAmplifierOutputParamsStoreSlot,
      public Features::PiezoInertialMotor::PiezoInertialMotorClosedLoopMoveParamsStoreSlot,
      public Features::PiezoInertialMotor::PiezoInertialMotorClosedLoopParamsStoreSlot,
      public Features::PiezoInertialMotor::PiezoInertialMotorEthernetParamsStoreSlot,
      public Features::PiezoInertialMotor::PiezoInertialMotorExternalTriggerConfigStoreSlot,
      public Features::PiezoInertialMotor::PiezoInertialMotorExternalTriggerParamsStoreSlot,
      public Features::PiezoInertialMotor::PiezoInertialMotorJogParamsStoreSlot,
      public Features::PiezoInertialMotor::PiezoInertialMotorOpenLoopMoveParamsStoreSlot,
      public Features::PiezoInertialMotor::PiezoInertialMotorStatusStoreSlot,
      public Features::Piezo::SimulatedPiezoStatusStoreSlot,
      public Features::Piezo::SimulatedPositionControlModeStoreSlot {
public:
    static constexpr std::uint32_t InitialStatusBits = 0xA0000000u;
    static constexpr std::uint32_t EnabledBit = 0x80000000u;
    static constexpr std::uint32_t SettledBit = 0x2000u;
    static constexpr double TriggerScale = 10000.0;

    SimulatedPiezoInertialMotorChannelStateStore(const ConnectedProducts::SimulatedZubrAStage& stage,
                                                 const ZORV_HardwareInfo& hardware);

    std::int32_t GetMaxPosition() override { return maxPosition_; }
    bool GetHasRotaryActuator() override { return rotary_; }
    ZORV_HardwareInfo GetHardwareInfo() override { return hardware_; }

    ZORV_EnableState GetChannelEnableState() override;
    void SetChannelEnableState(const ZORV_EnableState& state) override;
    std::int32_t GetCurrentPosition() override;
    std::int32_t GetTriggerTargetPosition() override;
    ZORV_StageAxisParams GetStageAxisParams() override { return stageAxis_.Read(); }
    void SetStageAxisParams(const ZORV_StageAxisParams& params) override;
    ZORV_UniversalStatus GetUniversalStatus() override;
    void SetUniversalStatus(const ZORV_UniversalStatus& status) override;
    void UpdateUniversalStatus(const std::function<void(ZORV_UniversalStatus&)>& change) override;

private:
    const ZORV_HardwareInfo hardware_;
    const bool rotary_;
    const std::int32_t maxPosition_;
    // The stage's own travel, which a stage-axis set cannot widen.
    const std::int32_t stageMaxPosition_;
    const std::int32_t stageMinPosition_;
    SimulatedStoreCell<ZORV_StageAxisParams> stageAxis_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
