/*
 * Ties the shared motor status handling to the universal status messages, record size and store.
 * The base class takes in a status and has it stored, then OnStatusStored acknowledges it to the
 * controller; GetUniversalStatus reads the record back through the typed store.
 */
#include "devices/features/framework/universalstatusdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

// The last base argument, the calibration, is null, so positions stay in the controller's own
// counts.
UniversalStatusDeviceFeature::UniversalStatusDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                           IUniversalStatusStore* store,
                                                           std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : MotorStatusDeviceFeature(requiredFirmwareVersion, CommandIds::HCMSG_MOT_GET_USTATUSUPDATE,
                               CommandIds::HCMSG_MOT_REQ_USTATUSUPDATE, store,
                               sizeof(ZORV_UniversalStatus), std::move(command), nullptr),
      store_(store) {}

ResultCode UniversalStatusDeviceFeature::GetUniversalStatus(ZORV_UniversalStatus* status,
                                                            std::chrono::milliseconds wait) {
    return GetStatus(status, wait, store_, &IUniversalStatusStore::GetUniversalStatus);
}

// A failed acknowledgement is logged but changes nothing else: the record stays stored, and the
// next status sends a fresh acknowledgement.
void UniversalStatusDeviceFeature::OnStatusStored() {
    LogIfFailed(command_->SendHeaderMessage(CommandIds::HCMSG_MOT_ACK_USTATUSUPDATE, std::byte{0}),
                Logging::LogCategory::Communication, "Sending HCMSG_MOT_ACK_USTATUSUPDATE");
}

}  // namespace Corvelin::MotionControl::Devices::Features
