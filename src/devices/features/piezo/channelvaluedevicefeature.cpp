/*
 * Keeps the last known 16-bit value of a piezo channel in one atomic word. Replies arrive through
 * ProcessQelMessage and outgoing values through SendValue; both reach the cache through
 * StoreValue, which also raises the notification. GetValue reads the word after
 * RequestUnlessCached has dealt with any request to the controller.
 */
#include "devices/features/piezo/channelvaluedevicefeature.h"

#include <utility>

#include "devices/features/framework/requestunlesscached.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace {

// Header, channel word, value.
constexpr std::size_t ChannelValueOffset = 8;
constexpr std::size_t ChannelValueReplyLength = ChannelValueOffset + sizeof(std::int16_t);

}  // namespace

ChannelValueDeviceFeature::ChannelValueDeviceFeature(FirmwareVersion requiredFirmwareVersion, Messages messages,
                                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(std::move(requiredFirmwareVersion), {QelProcessorKey(messages.replyId, 0)}, command),
      command_(std::move(command)),
      messages_(messages) {}

bool ChannelValueDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/, const std::vector<std::byte>& packet) {
    // Checked first, so that the read at offset 8 stays inside the packet.
    if (packet.size() != ChannelValueReplyLength) {
        LogUnexpectedSize(messages_.replyId, packet.size(), ChannelValueReplyLength);
        return false;
    }
    if (!command_->CheckChannel(packet)) {
        return false;
    }
    return StoreValue(byteUtilities_.ReadLittleEndianInt16(ChannelValueOffset, packet)) == ResultCode::Success;
}

ResultCode ChannelValueDeviceFeature::GetValue(std::int16_t* value, std::chrono::milliseconds wait) {
    const ResultCode requested =
        RequestUnlessCached(command_.get(), messages_.requestId, value != nullptr, wait, *this);
    // A null pointer makes this a pure request, whose result is returned without reading the
    // cache.
    if (requested != ResultCode::Success || value == nullptr) {
        return requested;
    }
    // A single load takes flag and value together, so a concurrent store cannot mix old and new.
    const std::uint32_t cached = cache_.load();
    if ((cached & Present) == 0) {
        return ResultCode::DataNotLoaded;
    }
    *value = static_cast<std::int16_t>(static_cast<std::uint16_t>(cached & 0xFFFFU));
    return ResultCode::Success;
}

ResultCode ChannelValueDeviceFeature::SendValue(std::int16_t value, bool cacheSent) {
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // Low byte first: -2 becomes 0xFFFE and is sent as FE FF.
    const auto bits = static_cast<std::uint16_t>(value);
    const std::byte payload[] = {static_cast<std::byte>(bits & 0xFFU), static_cast<std::byte>(bits >> 8U)};
    // Held until the value is cached, so two concurrent sets cannot be cached in a different order
    // than they were sent.
    const SendLock::Held held(sendLock_);
    const ResultCode sent = command_->SendExtendedMessage(messages_.setId, payload, sizeof(payload), true);
    if (sent != ResultCode::Success || !cacheSent) {
        return sent;
    }
    return StoreValue(value);
}

ResultCode ChannelValueDeviceFeature::StoreValue(std::int16_t value) {
    // The cast to uint16_t keeps a negative sign out of the Present bit: -1 is stored as 0x1FFFF,
    // and 0 as 0x10000, which differs from the empty word.
    const std::uint32_t stored = Present | std::uint32_t{static_cast<std::uint16_t>(value)};
    // The exchange stores and returns the previous word in one step, so when two threads store the
    // same new value, the second sees no change and stays quiet.
    if (cache_.exchange(stored) != stored) {
        Notify(messages_.notificationId, 0, 0);
    }
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
