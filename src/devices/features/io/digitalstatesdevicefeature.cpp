/*
 * Answers state reads from a record cache that StoreStates fills, with GetStates first sending a
 * request when the caller wants more than the cached value.
 */
#include "devices/features/io/digitalstatesdevicefeature.h"

#include <span>
#include <utility>

namespace Corvelin::MotionControl::Devices::Features {

// The base is initialized before the members, so it gets a copy of command; moving it there could
// leave command_ null.
DigitalStatesDeviceFeature::DigitalStatesDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                       std::vector<QelProcessorKey> keys,
                                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                                       std::uint16_t length, ZORV_NotificationId notificationId)
    : DeviceFeature(std::move(requiredFirmwareVersion), std::move(keys), command),
      command_(std::move(command)),
      notificationId_(notificationId),
      cache_(length) {}

ResultCode DigitalStatesDeviceFeature::GetStates(std::byte* out, std::chrono::milliseconds wait,
                                                 std::uint16_t requestId, std::byte secondParameter) {
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // A null out sends even with a zero wait; with out set, 0 ms goes straight to the cache and
    // 250 ms sends first.
    if (out == nullptr || wait != std::chrono::milliseconds{0}) {
        const ResultCode requested =
            command_->SendHeaderMessageAndWaitForResponse(requestId, std::byte{0}, secondParameter, wait, *this);
        // A failed request leaves out unwritten, even if an older value is cached.
        if (requested != ResultCode::Success) {
            return requested;
        }
    }
    if (out == nullptr) {
        return ResultCode::Success;
    }
    return cache_.CopyTo(0, out);
}

ResultCode DigitalStatesDeviceFeature::StoreStates(const std::byte* states) {
    // The callback ignores the bytes it receives, so the notification carries no state.
    return cache_.Store(0, states, [this](std::span<const std::byte>, std::span<const std::byte>, bool) {
        Notify(notificationId_, 0, 0);
    });
}

}  // namespace Corvelin::MotionControl::Devices::Features
