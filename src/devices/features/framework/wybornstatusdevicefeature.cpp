/*
 * Binds the shared motor status handling to the WYBORN message ids and record size. The base class
 * receives these with the store, command and calibration, which leaves the typed getter and the
 * acknowledgement to this class.
 */
#include "devices/features/framework/wybornstatusdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

// The store is passed to the base and also kept in store_, whose type gives GetWybornStatus access
// to the typed getter.
WybornStatusDeviceFeature::WybornStatusDeviceFeature(FirmwareVersion requiredFirmwareVersion, IWybornStatusStore* store,
                                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                                     ICalibrationDeviceFeature* calibration)
    : MotorStatusDeviceFeature(requiredFirmwareVersion, CommandIds::HCMSG_MOT_GET_WYBORNSTATUSUPDATE,
                               CommandIds::HCMSG_MOT_REQ_WYBORNSTATUSUPDATE, store,
                               sizeof(ZORV_WybornStatus), std::move(command), calibration),
      store_(store) {}

ResultCode WybornStatusDeviceFeature::GetWybornStatus(ZORV_WybornStatus* status, std::chrono::milliseconds wait) {
    return GetStatus(status, wait, store_, &IWybornStatusStore::GetWybornStatus);
}

void WybornStatusDeviceFeature::OnStatusStored() {
    // The acknowledgement uses the USTATUSUPDATE id, not one of its own for WYBORN. A failed send
    // is only logged, and the stored status stays.
    LogIfFailed(command_->SendHeaderMessage(CommandIds::HCMSG_MOT_ACK_USTATUSUPDATE, std::byte{0}),
                Logging::LogCategory::Communication, "Sending HCMSG_MOT_ACK_USTATUSUPDATE");
}

}  // namespace Corvelin::MotionControl::Devices::Features
