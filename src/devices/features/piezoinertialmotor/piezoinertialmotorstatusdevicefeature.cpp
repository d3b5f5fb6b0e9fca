/*
 * Fits the shared motor status feature to the inertial motor: the base class does the receiving,
 * storing and waiting, while the code here supplies the two message ids, the record size, the
 * typed getter and the acknowledgement.
 */
#include "devices/features/piezoinertialmotor/piezoinertialmotorstatusdevicefeature.h"

#include <utility>

#include "logging/logtypes.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace {

namespace InertialStatusIds = Protocol::Qel::HostControllerProtocol::CommandIds;

}  // namespace

PiezoInertialMotorStatusDeviceFeature::PiezoInertialMotorStatusDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, IPiezoInertialMotorStatusStore* store,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : MotorStatusDeviceFeature(requiredFirmwareVersion, InertialStatusIds::HCMSG_PZMOT_GET_STATUSUPDATE,
                               InertialStatusIds::HCMSG_PZMOT_REQ_STATUSUPDATE, store, sizeof(ZORV_PZIM_Status),
                               std::move(command), nullptr),
      store_(store) {}

// The base is given the typed store and its getter here, so the shared request and wait logic can
// end in a copy of the whole inertial motor record.
ResultCode PiezoInertialMotorStatusDeviceFeature::GetPiezoInertialMotorStatus(ZORV_PZIM_Status* status,
                                                                              std::chrono::milliseconds wait) {
    return GetStatus(status, wait, store_, &IPiezoInertialMotorStatusStore::GetPiezoInertialMotorStatus);
}

// Runs once the status is stored, so a failed send is only logged and cannot undo the update.
void PiezoInertialMotorStatusDeviceFeature::OnStatusStored() {
    LogIfFailed(command_->SendHeaderMessage(InertialStatusIds::HCMSG_PZMOT_ACK_STATUSUPDATE, std::byte{0}),
                Logging::LogCategory::Communication, "Sending HCMSG_PZMOT_ACK_STATUSUPDATE");
}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
