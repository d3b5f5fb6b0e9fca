/*
 * Keeps the latest 32 status bits of one channel and tells consumers when they change. An incoming
 * packet passes a size check and a channel check, then its bits go into the cache and a
 * notification is raised. A read first runs the request step and then copies from that same cache,
 * so both paths meet at the mutex and the optional it guards.
 */
#include "devices/features/framework/statusbitsdevicefeature.h"

#include <utility>

#include "devices/features/framework/requestunlesscached.h"
#include "protocol/commandids.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

constexpr std::size_t RecordLength = sizeof(std::uint32_t);
// Header and channel word.
constexpr std::size_t RecordOffset = 8;
constexpr std::size_t StatusBitsPacketLength = RecordOffset + RecordLength;

}  // namespace

StatusBitsDeviceFeature::Messages StatusBitsDeviceFeature::MotorMessages() {
    return {CommandIds::HCMSG_MOT_REQ_USTATUSBITS, CommandIds::HCMSG_MOT_GET_USTATUSBITS,
            ZORV_NotificationId_UniversalStatusBitsChanged};
}

// The base is initialised before the members, so it copies the command before command_ moves it,
// and it reads the parameter messages because messages_ does not exist yet.
StatusBitsDeviceFeature::StatusBitsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                 std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                                 Messages messages)
    : DeviceFeature(requiredFirmwareVersion, {QelProcessorKey(messages.replyId, 0)}, command),
      command_(std::move(command)),
      messages_(messages) {}

bool StatusBitsDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/, const std::vector<std::byte>& packet) {
    // The exact size has to be settled first, since the read below takes bytes 8 to 11.
    if (packet.size() != StatusBitsPacketLength) {
        LogUnexpectedSize(messages_.replyId, packet.size(), StatusBitsPacketLength);
        return false;
    }
    if (!command_ || !command_->CheckChannel(packet)) {
        return false;
    }
    return StoreStatusBits(byteUtilities_.ReadLittleEndianUInt32(RecordOffset, packet)) == ResultCode::Success;
}

ResultCode StatusBitsDeviceFeature::StoreStatusBits(std::uint32_t bits) {
    Threading::LockGuard lock(mutex_);
    // The optional keeps "no answer yet" apart from bits that are all zero, so a first answer of 0
    // still notifies.
    if (bits_ && *bits_ == bits) {
        return ResultCode::Success;
    }
    // Stored before notifying, so a consumer that reads the cache during the callback finds the
    // new bits; the recursive mutex lets it do so on this thread.
    bits_ = bits;
    Notify(messages_.notificationId, 0, 0);
    return ResultCode::Success;
}

ResultCode StatusBitsDeviceFeature::GetStatusBits(std::uint32_t* bits, std::chrono::milliseconds wait) {
    const ResultCode requested =
        RequestUnlessCached(command_.get(), messages_.requestId, bits != nullptr, wait, *this);
    if (requested != ResultCode::Success || bits == nullptr) {
        return requested;
    }
    // Locked only after the request has returned, as holding the mutex during the wait would keep
    // the reader thread from storing the awaited answer.
    Threading::LockGuard lock(mutex_);
    if (!bits_) {
        return ResultCode::DataNotLoaded;
    }
    *bits = *bits_;
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features
