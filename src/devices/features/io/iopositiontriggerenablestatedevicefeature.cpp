/*
 * Keeps the last known one-byte trigger state in slot 0 of a cache and exchanges it with the
 * controller. Two paths fill the cache, a reply arriving in ProcessQelMessage and a set whose send
 * succeeded, and both go through StoreParams, which also raises the notification. Reads come from
 * the cache, after a request where one is needed. The command must be initialised before a get or
 * a set gets further than its first check.
 */
#include "devices/features/io/iopositiontriggerenablestatedevicefeature.h"

#include <span>
#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

constexpr std::size_t ReplyLength = 6;
constexpr std::size_t StateByte = 3;

}  // namespace

// The base class is initialised first, so it gets a copy of command; moving it there would leave
// command_ empty.
IoPositionTriggerEnableStateDeviceFeature::IoPositionTriggerEnableStateDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(std::move(requiredFirmwareVersion), {QelProcessorKey(Ids::HCMSG_MOT_GET_POSTRIGENSTATE, 0)},
                    command),
      command_(std::move(command)),
      cache_(sizeof(ZORV_IoPositionTriggerEnableState)) {}

bool IoPositionTriggerEnableStateDeviceFeature::ProcessQelMessage(std::uint16_t,
                                                                  const std::vector<std::byte>& packet) {
    // The exact size is checked first, which keeps the StateByte index inside the packet.
    if (packet.size() != ReplyLength) {
        LogUnexpectedSize(Ids::HCMSG_MOT_GET_POSTRIGENSTATE, packet.size(), ReplyLength);
        return false;
    }
    return StoreParams(std::to_integer<ZORV_IoPositionTriggerEnableState>(packet[StateByte])) == ResultCode::Success;
}

ResultCode IoPositionTriggerEnableStateDeviceFeature::GetIoPositionTriggerEnableState(
    ZORV_IoPositionTriggerEnableState* state, std::chrono::milliseconds wait) {
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // A null state sends the request even with a zero wait, and its result is returned without
    // touching the cache. If the request fails, *state is left unwritten.
    if (state == nullptr || wait != std::chrono::milliseconds{0}) {
        const ResultCode requested =
            command_->SendHeaderMessageAndWaitForResponse(Ids::HCMSG_MOT_REQ_POSTRIGENSTATE, std::byte{0}, wait, *this);
        if (requested != ResultCode::Success || state == nullptr) {
            return requested;
        }
    }
    return cache_.CopyTo(0, reinterpret_cast<std::byte*>(state));
}

ResultCode IoPositionTriggerEnableStateDeviceFeature::SetIoPositionTriggerEnableState(
    ZORV_IoPositionTriggerEnableState state, std::chrono::milliseconds) {
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // Held until the function returns, so send and store form one step: of two competing sets, the
    // one sent last is also the one stored last.
    const SendLock::Held held(sendLock_);
    const ResultCode sent = command_->SendHeaderMessage(Ids::HCMSG_MOT_SET_POSTRIGENSTATE, std::byte{state});
    if (sent != ResultCode::Success) {
        return sent;
    }
    return StoreParams(state);
}

// The null destination makes the getter always send a request, whatever the wait.
ResultCode IoPositionTriggerEnableStateDeviceFeature::LoadParams(std::chrono::milliseconds wait) {
    return GetIoPositionTriggerEnableState(nullptr, wait);
}

ResultCode IoPositionTriggerEnableStateDeviceFeature::StoreParams(ZORV_IoPositionTriggerEnableState state) {
    // Announced on every store, changed or not, under the cache's lock so
    // announcements keep the stores' order.
    return cache_.Store(
        0, reinterpret_cast<const std::byte*>(&state),
        [this](std::span<const std::byte>, std::span<const std::byte>, bool) {
            Notify(ZORV_NotificationId_IoPositionTriggerEnableStateChanged, 0, 0);
        },
        true);
}

}  // namespace Corvelin::MotionControl::Devices::Features
