/*
 * Requests the ADC inputs, caches the reply and serves reads from that cache. ProcessQelMessage
 * fills the cache and announces changes, while GetAdcInputs optionally sends a request and then
 * copies out what the cache holds.
 */
#include "devices/features/io/adcinputsdevicefeature.h"

#include <span>
#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

constexpr std::size_t HeaderLength = 6;
// The 6 header bytes and the 4-byte record make 10.
constexpr std::size_t ReplyLength = HeaderLength + sizeof(ZORV_AdcInputs);

}  // namespace

// The base takes a copy of the command because it is initialized before command_, which then moves
// the pointer away.
AdcInputsDeviceFeature::AdcInputsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                               std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(std::move(requiredFirmwareVersion), {QelProcessorKey(Ids::HCMSG_MOT_GET_ADCINPUTS, 0)}, command),
      command_(std::move(command)),
      cache_(sizeof(ZORV_AdcInputs)) {}

bool AdcInputsDeviceFeature::ProcessQelMessage(std::uint16_t, const std::vector<std::byte>& packet) {
    // The exact match also guarantees that a whole record follows the header before its address is
    // passed on.
    if (packet.size() != ReplyLength) {
        LogUnexpectedSize(Ids::HCMSG_MOT_GET_ADCINPUTS, packet.size(), ReplyLength);
        return false;
    }
    return cache_.Store(0, packet.data() + HeaderLength,
                        [this](std::span<const std::byte>, std::span<const std::byte>, bool) {
                            Notify(ZORV_NotificationId_AdcInputsChanged, 0, 0);
                        }) == ResultCode::Success;
}

ResultCode AdcInputsDeviceFeature::GetAdcInputs(ZORV_AdcInputs* inputs, std::chrono::milliseconds wait) {
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // A zero wait with a buffer reads the cache alone. A null buffer always sends the request, so
    // a caller can ask for fresh data without reading it.
    if (inputs == nullptr || wait != std::chrono::milliseconds{0}) {
        // Both parameter bytes 0: this request names no channel.
        const ResultCode requested = command_->SendHeaderMessageAndWaitForResponse(
            Ids::HCMSG_MOT_REQ_ADCINPUTS, std::byte{0}, std::byte{0}, wait, *this);
        // A failed request returns its own code and leaves the caller's buffer untouched, rather
        // than passing off older cached data as new.
        if (requested != ResultCode::Success || inputs == nullptr) {
            return requested;
        }
    }
    return cache_.CopyTo(0, reinterpret_cast<std::byte*>(inputs));
}

}  // namespace Corvelin::MotionControl::Devices::Features
