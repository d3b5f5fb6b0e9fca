/*
 * Keeps the settings and live status of one simulated device behind a single mutex and hands them
 * out as records. The parameter records live in the inherited store slots, which the constructor
 * fills with starting values and, for backlash and jog, with a function that adjusts a record.
 * Position, status bits and enable state rest in one stepper status cell, and the universal status
 * is a view built from that cell and folded back into it. SetUniversalStatus goes through
 * UpdateUniversalStatus, which changes the cell and raises the notification under one hold of the
 * lock; SetChannelEnableState changes the same cell and raises none.
 */
#include "simulation/devices/simulatedambrelstatestore.h"

#include <algorithm>

#include "simulation/simulatedhardwareinfoconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace AmbrelValues = SimulatedAmbrelConstants;

// Bit 31 of the status word is the sole record of the enable state, so a universal status written
// with or without it also enables or disables the channel.
constexpr std::uint32_t AmbrelEnabledBit = 0x80000000u;

// Merges two sources: the row gives the part number, firmware and hardware version, the family
// constants give the rest. The serial number joins only in ToRecord, since it belongs to one
// device and not to the product.
ZORV_HardwareInfo AmbrelHardwareInfo(std::uint32_t serialNumber, const SimulatedAmbrelPartNumber& row) {
    return SimulatedHardwareInfoConstants{
        .partNumber = row.partNumber,
        .hardwareType = AmbrelValues::HardwareType,
        .firmwareMajor = row.firmwareMajor,
        .firmwareInterim = row.firmwareInterim,
        .firmwareMinor = row.firmwareMinor,
        .notes = AmbrelValues::HardwareInfo_NotesFromDeviceEmpirical,
        .hardwareVersion = row.hardwareVersion,
        .modificationState = 0,
        .numberOfChannels = AmbrelValues::NumberOfChannels,
    }
        .ToRecord(serialNumber);
}

// Works on a copy, so the caller's record stays as it was: a distance of -5 comes back as 0, while
// 0 and 12 come back unchanged.
ZORV_GeneralMoveParams AmbrelNoNegativeBacklash(const ZORV_GeneralMoveParams& params) {
    ZORV_GeneralMoveParams kept = params;
    kept.backlashDistance = std::max<std::int32_t>(kept.backlashDistance, 0);
    return kept;
}

// A minimum velocity not above the family's becomes the family's (which is
// 0, so in effect the record is kept as written).
ZORV_JogParams AmbrelJogMinVelocity(const ZORV_JogParams& params) {
    ZORV_JogParams kept = params;
    constexpr auto familyMinimum = static_cast<std::uint32_t>(AmbrelValues::VelParams_MinVelocity_FromDeviceEmpirical);
    // The unsigned comparison decides what happens to negative values: -1 reads as 0xFFFFFFFF,
    // which is above a family minimum of 0, so it is kept and not raised.
    if (static_cast<std::uint32_t>(kept.minVelocity) <= familyMinimum) {
        kept.minVelocity = familyMinimum;
    }
    return kept;
}

}  // namespace

// The slots can take storeMutex here because SimulatedStoreLock is the first base class and is
// therefore constructed before them. The braced lists are positional, so their order must follow
// the fields of each record.
SimulatedAmbrelStateStore::SimulatedAmbrelStateStore(std::uint32_t serialNumber,
                                                     const SimulatedAmbrelPartNumber& partNumber)
    : ButtonParamsStoreSlot(storeMutex, {AmbrelValues::ButtonParams_Mode_FromDeviceEmpirical,
                                         AmbrelValues::ButtonParams_Position1_FromDeviceEmpirical,
                                         AmbrelValues::ButtonParams_Position2_FromDeviceEmpirical,
                                         AmbrelValues::ButtonParams_Timeout1_FromDeviceEmpirical,
                                         AmbrelValues::ButtonParams_Timeout2_FromDeviceEmpirical}),
      GeneralMoveParamsStoreSlot(storeMutex, {AmbrelValues::GenMoveParams_Backlash_FromDeviceEmpirical},
                                 AmbrelNoNegativeBacklash),
      HomeParamsStoreSlot(storeMutex, {AmbrelValues::HomeParams_Direction_FromDeviceEmpirical,
                                       AmbrelValues::HomeParams_LimitSwitch_FromDeviceEmpirical,
                                       AmbrelValues::HomeParams_Velocity_FromDeviceEmpirical,
                                       AmbrelValues::HomeParams_Offset_FromDeviceEmpirical}),
      JogParamsStoreSlot(storeMutex,
                         {AmbrelValues::JogParams_Mode_FromDeviceEmpirical,
                          AmbrelValues::JogParams_StepSize_FromDeviceEmpirical,
                          AmbrelValues::JogParams_MinVelocity_FromDeviceEmpirical,
                          AmbrelValues::JogParams_Acceleration_FromDeviceEmpirical,
                          AmbrelValues::JogParams_Velocity_FromDeviceEmpirical,
                          AmbrelValues::JogParams_StopMode_FromDeviceEmpirical},
                         AmbrelJogMinVelocity),
      LimitSwitchParamsStoreSlot(storeMutex,
                                 {AmbrelValues::LimitSwitchParams_CWHardLimitEmpirical,
                                  AmbrelValues::LimitSwitchParams_CCWHardLimitEmpirical,
                                  AmbrelValues::LimitSwitchParams_SoftwareForwardSwitchPosition_Empirical,
                                  AmbrelValues::LimitSwitchParams_SoftwareBackwardSwitchPosition_Empirical,
                                  AmbrelValues::LimitSwitchParams_SoftLimitEmpirical}),
      MoveAbsoluteParamsStoreSlot(storeMutex, {AmbrelValues::DefaultAbsolutePosition_FromDeviceEmpirical}),
      MoveRelativeParamsStoreSlot(storeMutex, {AmbrelValues::DefaultRelativePosition_FromDeviceEmpirical}),
      PotentiometerParamsStoreSlot(storeMutex,
                                   {AmbrelValues::PotentiometerParams_Deflection0_FromDeviceEmpirical,
                                    AmbrelValues::PotentiometerParams_Velocity1_FromDeviceEmpirical,
                                    AmbrelValues::PotentiometerParams_Deflection1_FromDeviceEmpirical,
                                    AmbrelValues::PotentiometerParams_Velocity2_FromDeviceEmpirical,
                                    AmbrelValues::PotentiometerParams_Deflection2_FromDeviceEmpirical,
                                    AmbrelValues::PotentiometerParams_Velocity3_FromDeviceEmpirical,
                                    AmbrelValues::PotentiometerParams_Deflection3_FromDeviceEmpirical,
                                    AmbrelValues::PotentiometerParams_Velocity4_FromDeviceEmpirical}),
      VelocityParamsStoreSlot(storeMutex, {AmbrelValues::VelParams_MinVelocity_FromDeviceEmpirical,
                                           AmbrelValues::VelParams_Acceleration_FromDeviceEmpirical,
                                           AmbrelValues::VelParams_Velocity_FromDeviceEmpirical}),
      hardwareInfo_(AmbrelHardwareInfo(serialNumber, partNumber)),
      maxPosition_(partNumber.MaxPosition()),
      stepperStatus_(storeMutex,
                     {AmbrelValues::InitialPosition_FromDeviceEmpirical, 0, AmbrelValues::InitialStatusBits}) {}

// The record holds one bit but the answer is 1 or 2, never 0: a state written as 0 clears the bit
// and is read back as 2.
ZORV_EnableState SimulatedAmbrelStateStore::GetChannelEnableState() {
    return (stepperStatus_.Read().statusBits & AmbrelEnabledBit) != 0 ? 1 : 2;
}

void SimulatedAmbrelStateStore::SetChannelEnableState(const ZORV_EnableState& state) {
    // The change is made inside Update so that the other status bits survive it: 0x00000401
    // becomes 0x80000401 for state 1 and goes back to 0x00000401 for state 2.
    stepperStatus_.Update([state](ZORV_StepperStatus& status) {
        status.statusBits = state == 1 ? (status.statusBits | AmbrelEnabledBit) : (status.statusBits & ~AmbrelEnabledBit);
    });
}

ZORV_UniversalStatus SimulatedAmbrelStateStore::GetUniversalStatus() {
    // One read supplies both values, so the position and the bits belong to the same moment. Two
    // reads could straddle a move's update.
    const ZORV_StepperStatus stepper = stepperStatus_.Read();
    return {stepper.position, 0, 0, stepper.statusBits};
}

void SimulatedAmbrelStateStore::SetUniversalStatus(const ZORV_UniversalStatus& status) {
    // Replacing the whole record is a special case of changing it, so the masking and the
    // notification have one home.
    UpdateUniversalStatus([&status](ZORV_UniversalStatus& stored) { stored = status; });
}

// The callback runs with the lock held and should be short. If it throws, neither assignment below
// it runs, no notification is raised and the guard releases the mutex.
void SimulatedAmbrelStateStore::UpdateUniversalStatus(const std::function<void(ZORV_UniversalStatus&)>& change) {
    // Taken here as well as by the cell, which works because the mutex is recursive. It stretches
    // the hold over Notify, so another thread's write cannot slip in between this change and its
    // notification.
    const std::lock_guard lock(storeMutex);
    stepperStatus_.Update([&change](ZORV_StepperStatus& stepper) {
        // The two middle fields have no place in the stepper record: the callback finds them as 0,
        // and whatever it writes there is dropped.
        ZORV_UniversalStatus universal{stepper.position, 0, 0, stepper.statusBits};
        change(universal);
        stepper.position = universal.position;
        // With a mask of 0x2000, for example, bits of 0x80002400 are stored as 0x80000400, so
        // later reads don't show the masked bit.
        stepper.statusBits = universal.statusBits & ~AmbrelValues::NeverReportedBits;
    });
    notifications_.Notify(ZORV_NotificationId_StepperStatusChanged, 0, 0);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
