#pragma once

#include <cstdint>
#include <functional>

#include "simulation/connectedproducts/simulatedgantrbstage.h"
#include "simulation/devices/isimulatedgantrbstatestore.h"
#include "simulation/simulatedstorecell.h"
#include "simulation/simulatedstorelock.h"
#include "utilities/notificationprovider.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The state of a simulated compact stepper controller: one slot per record
// on the store's one recursive mutex, starting from the stage's records and
// the product's constants. Adjusted on write as its firmware does: a
// negative backlash distance is kept as 0; a jog record's minimum velocity
// is 0; a written universal status loses the settled bit (0x2000), keeps the
// encoder count and raises 44; enable state 1 sets bit 31 of the status
// bits and anything else clears it. The encoder counter reads back scaled
// (GetEncoderCounter). The hardware information carries the stage's id in
// record bytes 80 and 81; it, the travel and the rotary flag are fixed at
// construction. Contract as ISimulatedGantrBStateStore.
class SimulatedGantrBStateStore final : private SimulatedStoreLock,
                                        public ISimulatedGantrBStateStore,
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
                                        public BowIndexStoreSlot,
                                        public PowerParamsStoreSlot,
                                        public TesselMmiLockStateStoreSlot {
public:
    // Copies the stage's values; the stage is not kept.
    SimulatedGantrBStateStore(std::uint32_t serialNumber, const ConnectedProducts::SimulatedGantrBStage& stage);

    // The hardware information of `serialNumber` carrying `stageId`.
    static ZORV_HardwareInfo HardwareInfo(std::uint32_t serialNumber, std::uint16_t stageId);

    std::int32_t GetMaxPosition() override { return maxPosition_; }
    bool GetHasRotaryActuator() override { return rotary_; }
    ZORV_HardwareInfo GetHardwareInfo() override { return hardwareInfo_; }

    ZORV_EnableState GetChannelEnableState() override;
    void SetChannelEnableState(const ZORV_EnableState& state) override;

    ZORV_UniversalStatus GetUniversalStatus() override;
    void SetUniversalStatus(const ZORV_UniversalStatus& status) override;
    // As SetUniversalStatus, on the status `change` leaves.
    void UpdateUniversalStatus(const std::function<void(ZORV_UniversalStatus&)>& change) override;

    ZORV_StepperStatus GetStepperStatus() override { return status_.Read(); }
    void SetStepperStatus(const ZORV_StepperStatus& status) override { status_.Write(status); }

    // The stored count as the controller reports it: times 2048 and
    // 0.138889108, truncated toward zero, held within the signed 32-bit
    // range.
    std::int32_t GetEncoderCounter() override;
    void SetEncoderCounter(const std::int32_t& value) override { encoderCounter_.Write(value); }

    MotionControl::Devices::Features::INotificationProvider& StatusNotifications() override { return notifications_; }

private:
    MotionControl::Devices::Features::NotificationProvider notifications_;
    const ZORV_HardwareInfo hardwareInfo_;
    const std::int32_t maxPosition_;
    const bool rotary_;
    SimulatedStoreCell<ZORV_StepperStatus> status_;
    SimulatedStoreCell<std::int32_t> encoderCounter_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
