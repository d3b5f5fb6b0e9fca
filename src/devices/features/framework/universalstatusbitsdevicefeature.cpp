/*
 * Keeps the latest status bits reported for one motor channel and hands them out on request.
 * ProcessQelMessage checks a packet and stores its bits, which raises a notification when they
 * differ; GetUniversalStatusBits can first ask the controller and wait, then reads the same stored
 * value. The mutex guards that value between the two paths.
 */
#include "devices/features/framework/universalstatusbitsdevicefeature.h"

#include <string>
#include <utility>

#include "protocol/commandids.h"
#include "protocol/qelcommand.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

constexpr std::size_t RecordLength = sizeof(ZORV_UniversalStatusBit);
// Header and channel word.
constexpr std::size_t RecordOffset = 8;
// A packet must have exactly this length: with a 4-byte record, 8 + 4 = 12 bytes.
constexpr std::size_t ExpectedPacketLength = RecordOffset + RecordLength;

}  // namespace

UniversalStatusBitsDeviceFeature::UniversalStatusBitsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(requiredFirmwareVersion, {QelProcessorKey(CommandIds::HCMSG_MOT_GET_USTATUSBITS, 0)}, command),
      command_(std::move(command)) {}

// Returns true only when the bits were stored; an unchanged value counts as stored.
bool UniversalStatusBitsDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/,
                                                         const std::vector<std::byte>& packet) {
    if (packet.size() != ExpectedPacketLength) {
        LogUnexpectedSize(CommandIds::HCMSG_MOT_GET_USTATUSBITS, packet.size(), ExpectedPacketLength);
        return false;
    }
    // The size is checked first, so the channel word is known to be present here. A packet for
    // another channel is left alone without a log entry.
    if (!command_ || !command_->CheckChannel(packet)) {
        return false;
    }
    return StoreUniversalStatusBits(byteUtilities_.ReadLittleEndianUInt32(RecordOffset, packet)) ==
           ResultCode::Success;
}

ResultCode UniversalStatusBitsDeviceFeature::StoreUniversalStatusBits(const ZORV_UniversalStatusBit& bits) {
    Threading::LockGuard lock(mutex_);
    // Until a first record arrives bits_ is empty, so the first one is stored and notified even if
    // its bits are all 0.
    if (bits_ && *bits_ == bits) {
        return ResultCode::Success;
    }
    bits_ = bits;
    // bits_ is set before this call, and the lock is still held during it, so another thread's
    // read waits until Notify returns.
    Notify(ZORV_NotificationId_UniversalStatusBitsChanged, 0, 0);
    return ResultCode::Success;
}

ResultCode UniversalStatusBitsDeviceFeature::GetUniversalStatusBits(ZORV_UniversalStatusBit* bits,
                                                                    std::chrono::milliseconds wait) {
    if (!command_ || !command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // Only a non-null `bits` with NoWait skips the request and reads what is stored. A null `bits`
    // sends the request even with NoWait, which lets a caller ask for an update without reading
    // it.
    if (bits == nullptr || wait != Protocol::Qel::QelCommand::NoWait) {
        const ResultCode requested = command_->SendHeaderMessageAndWaitForResponse(
            CommandIds::HCMSG_MOT_REQ_USTATUSBITS, std::byte{0}, wait, *this);
        if (requested != ResultCode::Success) {
            return requested;
        }
    }
    if (bits == nullptr) {
        return ResultCode::Success;
    }
    Threading::LockGuard lock(mutex_);
    // Reached with NoWait before a first status has come in; *bits is then left untouched.
    if (!bits_) {
        return ResultCode::DataNotLoaded;
    }
    *bits = *bits_;
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features
