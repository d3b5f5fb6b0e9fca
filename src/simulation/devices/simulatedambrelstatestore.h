#pragma once

#include <cstdint>
#include <functional>

#include "simulation/devices/isimulatedambrelstatestore.h"
#include "simulation/devices/simulatedambrelpartnumber.h"
#include "simulation/simulatedstorecell.h"
#include "simulation/simulatedstorelock.h"
#include "utilities/notificationprovider.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The state of a simulated integrated linear stage: one slot per record on
// the store's one recursive mutex, starting from the product's constants and
// its part number's row (firmware, hardware version, travel). Adjusted on
// write as its firmware does: a negative backlash distance is kept as 0; a
// jog record's minimum velocity not above the family's (compared unsigned)
// becomes the family's. The channel enable state is the status record's
// enabled bit (1 sets it, anything else clears it; read back as 1 or 2).
//
// Every universal-status write (the engine's, the moves') keeps the position
// and the status bits without "settled" (0x2000), leaves the encoder count,
// and then, still under the lock, raises StepperStatusChanged (44, 0, 0) on
// the store's own provider; a stepper-status write stores all three fields
// and raises nothing. The hardware information and travel are fixed at
// construction. Contract as ISimulatedAmbrelStateStore.
class SimulatedAmbrelStateStore final : private SimulatedStoreLock,
                                        public ISimulatedAmbrelStateStore,
                                        public ButtonParamsStoreSlot,
                                        public GeneralMoveParamsStoreSlot,
                                        public HomeParamsStoreSlot,
                                        public JogParamsStoreSlot,
                                        public LimitSwitchParamsStoreSlot,
                                        public MoveAbsoluteParamsStoreSlot,
                                        public MoveRelativeParamsStoreSlot,
                                        public PotentiometerParamsStoreSlot,
                                        public VelocityParamsStoreSlot {
public:
    // Copies the row's values; the row is not kept. The model field takes
    // the part number's bytes without terminator, never past its 8 bytes.
    SimulatedAmbrelStateStore(std::uint32_t serialNumber, const SimulatedAmbrelPartNumber& partNumber);

    std::int32_t GetMaxPosition() override { return maxPosition_; }
    bool GetHasRotaryActuator() override { return false; }
    ZORV_HardwareInfo GetHardwareInfo() override { return hardwareInfo_; }

    ZORV_EnableState GetChannelEnableState() override;
    void SetChannelEnableState(const ZORV_EnableState& state) override;

    ZORV_UniversalStatus GetUniversalStatus() override;
    void SetUniversalStatus(const ZORV_UniversalStatus& status) override;
    void UpdateUniversalStatus(const std::function<void(ZORV_UniversalStatus&)>& change) override;

    ZORV_StepperStatus GetStepperStatus() override { return stepperStatus_.Read(); }
    void SetStepperStatus(const ZORV_StepperStatus& status) { stepperStatus_.Write(status); }

    // Where the status-change notification goes.
    MotionControl::Devices::Features::INotificationProvider& GetNotificationProvider() { return notifications_; }

private:
    const ZORV_HardwareInfo hardwareInfo_;
    const std::int32_t maxPosition_;
    SimulatedStoreCell<ZORV_StepperStatus> stepperStatus_;
    MotionControl::Devices::Features::NotificationProvider notifications_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
