/*
 * Requests the limit-switch record and serves it from a store. The reply arrives in
 * ProcessQelMessage, which fills the store; GetLimitSwitchParams then reads the store, never the
 * packet.
 */
#include "devices/features/motion/limitswitchparamsgetterdevicefeature.h"

#include <cstring>
#include <string>
#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

// The base is initialised first, so it receives command before the move into command_ empties it.
LimitSwitchParamsGetterDeviceFeature::LimitSwitchParamsGetterDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, ILimitSwitchParamsStore* store,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(std::move(requiredFirmwareVersion), {QelProcessorKey(Ids::HCMSG_MOT_GET_LIMSWITCHPARAMS, 0)},
                    command),
      store_(store),
      command_(std::move(command)) {}

bool LimitSwitchParamsGetterDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/,
                                                             const std::vector<std::byte>& packet) {
    // The length is checked before anything reads the packet's bytes.
    if (packet.size() != ReplyLength) {
        LogUnexpectedSize(Ids::HCMSG_MOT_GET_LIMSWITCHPARAMS, packet.size(), ReplyLength);
        return false;
    }
    if (!command_->CheckChannel(packet)) {
        return false;
    }
    ZORV_LimitSwitchParams record;
    // The record starts at byte 8, and its layout must match the message byte for byte.
    std::memcpy(&record, packet.data() + 8, sizeof(record));
    // True only once the record is stored.
    return store_ != nullptr && store_->SetStoredParams(record) == ResultCode::Success;
}

ResultCode LimitSwitchParamsGetterDeviceFeature::GetLimitSwitchParams(ZORV_LimitSwitchParams* params,
                                                                      std::chrono::milliseconds wait) {
    // Tested ahead of the cache, so even a stored record is withheld until the command is
    // initialised.
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // A null record sends the request even with wait 0; a record with wait 0 skips it.
    if (params == nullptr || wait != std::chrono::milliseconds{0}) {
        const ResultCode requested = command_->SendHeaderMessageAndWaitForResponse(Ids::HCMSG_MOT_REQ_LIMSWITCHPARAMS,
                                                                                   std::byte{0}, wait, *this);
        if (requested != ResultCode::Success) {
            return requested;
        }
    }
    if (params == nullptr) {
        return ResultCode::Success;
    }
    return store_ != nullptr ? store_->GetStoredParams(params) : ResultCode::InternalError;
}

// Passing null forces a request and leaves the result in the store.
ResultCode LimitSwitchParamsGetterDeviceFeature::LoadParams(std::chrono::milliseconds wait) {
    return GetLimitSwitchParams(nullptr, wait);
}

}  // namespace Corvelin::MotionControl::Devices::Features
