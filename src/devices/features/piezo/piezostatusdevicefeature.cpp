/*
 * Connects a piezo channel's status messages to its status store. The motor status base handles
 * the update message and calls OnStatusStored, which answers with the acknowledgement, while
 * GetPiezoStatus optionally requests an update and then copies the latest status out of the store.
 * RequestStatus takes the same path without the copy.
 */
#include "devices/features/piezo/piezostatusdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"
#include "protocol/qelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace {

namespace PiezoStatusIds = Protocol::Qel::HostControllerProtocol::CommandIds;

}  // namespace

PiezoStatusDeviceFeature::PiezoStatusDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                   IPiezoStatusStore* store, bool requestOnGet,
                                                   std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : MotorStatusDeviceFeature(std::move(requiredFirmwareVersion), PiezoStatusIds::HCMSG_PZ_GET_PZSTATUSUPDATE,
                               PiezoStatusIds::HCMSG_PZ_REQ_PZSTATUSUPDATE, store, sizeof(ZORV_PZ_Status),
                               std::move(command), nullptr, MoveCompletionWalk::HeaderOnly::NoBlocks),
      store_(store),
      requestOnGet_(requestOnGet) {}

ResultCode PiezoStatusDeviceFeature::GetPiezoStatus(ZORV_PZ_Status* status, std::chrono::milliseconds wait) {
    // The request goes out only where the product lets the feature ask,
    // whether or not a status is read after it.
    const ResultCode requested =
        RequestStatusUpdate(true, requestOnGet_ ? wait : Protocol::Qel::QelCommand::NoWait);
    // A null status means that only the request was wanted, so its result is the answer. The store
    // is looked at after that, so a missing store does not keep a request from going out.
    if (requested != ResultCode::Success || status == nullptr) {
        return requested;
    }
    if (store_ == nullptr) {
        return ResultCode::InternalError;
    }
    return store_->GetPiezoStatus(status);
}

ResultCode PiezoStatusDeviceFeature::RequestStatus(std::chrono::milliseconds wait) {
    return GetPiezoStatus(nullptr, wait);
}

// There is no caller to return a failure to, so a failed acknowledgement is only logged and the
// stored status stays.
void PiezoStatusDeviceFeature::OnStatusStored() {
    LogIfFailed(command_->SendHeaderMessage(PiezoStatusIds::HCMSG_PZ_ACK_PZSTATUSUPDATE, std::byte{0}),
                Logging::LogCategory::Communication, "Sending HCMSG_PZ_ACK_PZSTATUSUPDATE");
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
