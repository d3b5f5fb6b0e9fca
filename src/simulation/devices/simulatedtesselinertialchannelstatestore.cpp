/*
 * Sets up the starting state of a simulated inertial channel, which is put together from one base
 * slot per record. The slots share a single mutex, and their first values come from the constants
 * header or are value-initialized records. The constructor does all the work in its initializer
 * list.
 */
#include "simulation/devices/simulatedtesselinertialchannelstatestore.h"

#include "simulation/devices/simulatedtesselinertialconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace TesselInertialValues = SimulatedTesselInertialConstants;

// The status slot starts from the initial position, 0 and the initial status bits. The position
// counts slot gets no starting value of its own: it is handed this object's status slot, which the
// cast selects among the many bases. Bases are constructed in the order the class declares them,
// whatever the order of this list.
SimulatedTesselInertialChannelStateStore::SimulatedTesselInertialChannelStateStore()
    : DcPidParamsStoreSlot(storeMutex, ZORV_DcPidParams{}),
      MoveAbsoluteParamsStoreSlot(storeMutex, {TesselInertialValues::MoveAbsoluteParamsPosition_FromBrennic}),
      MoveRelativeParamsStoreSlot(storeMutex, {TesselInertialValues::MoveRelativeParamsPosition_FromBrennic}),
      PiezoInertialMotorStatusStoreSlot(storeMutex, {TesselInertialValues::InitialPosition_FromFirmware, 0,
                                                     TesselInertialValues::InitialStatusBits}),
      SimulatedConversionFactorsStoreSlot(storeMutex, TesselInertialValues::ConversionFactorValue_FromFirmware),
      SimulatedDriveOperationsParamsStoreSlot(storeMutex, TesselInertialValues::GenerateDefaultDriveOpParams()),
      SimulatedTesselFeedbackSignalParamsStoreSlot(storeMutex, ZORV_PZIM_TesselFeedbackSignalParams{}),
      SimulatedTesselJogParamsStoreSlot(storeMutex, TesselInertialValues::GenerateDefaultTesselJogParams()),
      SimulatedTesselMmiParamsStoreSlot(storeMutex, TesselInertialValues::GenerateDefaultTesselMmiParams()),
      SimulatedTesselIoTriggerParamsStoreSlot(storeMutex, TesselInertialValues::GenerateDefaultTesselTriggerIoConfig()),
      SimulatedTesselTriggerParamsStoreSlot(storeMutex, TesselInertialValues::GenerateDefaultTesselTriggerParams()),
      SimulatedPositionCountsStoreSlot(storeMutex, static_cast<PiezoInertialMotorStatusStoreSlot&>(*this)) {}

}  // namespace Corvelin::MotionControl::Simulation::Devices
