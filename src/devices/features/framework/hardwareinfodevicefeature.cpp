/*
 * Caches one hardware-information record and answers queries from it. Records come from the
 * constructor's seed or from reply packets, and both go through StoreHardwareInfo, which decides
 * whether anything changed and notifies. GetHardwareInfo can ask the device first; its wait ends
 * when the reply has been processed, and the answer is then read from the cache. The record mutex
 * covers every access to the record.
 */
#include "devices/features/framework/hardwareinfodevicefeature.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "protocol/commandids.h"
#include "protocol/qelcommand.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

constexpr std::size_t HardwareInfoHeaderLength = 6;
constexpr std::size_t HardwareInfoPacketLength = HardwareInfoHeaderLength + HardwareInfoDeviceFeature::RecordLength;

}  // namespace

HardwareInfoDeviceFeature::HardwareInfoDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                     std::shared_ptr<ZORV_HardwareInfo> seed,
                                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(requiredFirmwareVersion, {QelProcessorKey(CommandIds::HCMSG_HW_GET_INFO, 0)}, command),
      command_(std::move(command)) {
    // Storing fails only when the record cannot be allocated.
    if (seed && StoreHardwareInfo(*seed) != ResultCode::Success) {
        throw std::bad_alloc();
    }
}

bool HardwareInfoDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/, const std::vector<std::byte>& packet) {
    // The exact size is checked first because the copy below reads bytes 6 to 89 unconditionally.
    // They are copied as they lie, so the struct's layout must match the message.
    if (packet.size() != HardwareInfoPacketLength) {
        LogUnexpectedSize(CommandIds::HCMSG_HW_GET_INFO, packet.size(), HardwareInfoPacketLength);
        return false;
    }
    ZORV_HardwareInfo record;
    std::memcpy(&record, packet.data() + HardwareInfoHeaderLength, RecordLength);
    return StoreHardwareInfo(record) == ResultCode::Success;
}

ResultCode HardwareInfoDeviceFeature::StoreHardwareInfo(const ZORV_HardwareInfo& record) {
    // The mutex is recursive because Notify runs while it is held: a consumer that reads the
    // record on the same thread can lock it again. A consumer must not wait for another thread
    // that needs the record.
    Threading::LockGuard lock(recordMutex_);
    bool changed = false;
    if (!record_) {
        try {
            record_ = std::make_shared<ZORV_HardwareInfo>();
        } catch (const std::bad_alloc&) {
            return ResultCode::AllocationError;
        }
        // The first record counts as a change without a comparison; an all-zero one would
        // otherwise equal the freshly made record and go unannounced.
        changed = true;
    } else {
        changed = std::memcmp(record_.get(), &record, RecordLength) != 0;
    }
    if (changed) {
        std::memcpy(record_.get(), &record, RecordLength);
        Notify(ZORV_NotificationId_HardwareInfoChanged, 0, 0);
    }
    return ResultCode::Success;
}

ResultCode HardwareInfoDeviceFeature::GetHardwareInfo(ZORV_HardwareInfo* out, std::chrono::milliseconds wait) {
    // With a record to fill and no wait the cached record answers; in every
    // other case the device is asked first.
    if (out == nullptr || wait != Protocol::Qel::QelCommand::NoWait) {
        if (!command_) {
            return ResultCode::NotInitialized;
        }
        const ResultCode sent =
            command_->SendHeaderMessageAndWaitForResponse(CommandIds::HCMSG_HW_REQ_INFO, std::byte{0}, wait, *this);
        if (sent != ResultCode::Success) {
            return sent;
        }
        if (out == nullptr) {
            return ResultCode::Success;
        }
    }
    // Locked only after the wait is over. The reader thread needs this mutex to store the reply,
    // so holding it while waiting would keep that reply from completing.
    Threading::LockGuard lock(recordMutex_);
    if (!record_) {
        return ResultCode::DataNotLoaded;
    }
    std::memcpy(out, record_.get(), RecordLength);
    return ResultCode::Success;
}

// Reads the cache only and never asks the device, so a seed or an earlier reply must have supplied
// the record.
ResultCode HardwareInfoDeviceFeature::GetFirmwareVersion(FirmwareVersion* out) {
    if (out == nullptr) {
        return ResultCode::InvalidArgument;
    }
    Threading::LockGuard lock(recordMutex_);
    if (!record_) {
        return ResultCode::NotInitialized;
    }
    const ZORV_FirmwareVersion& version = record_->firmwareVersion;
    *out = FirmwareVersion(FirmwareVersionMajor{version.majorVersion}, FirmwareVersionInterim{version.interimVersion},
                           FirmwareVersionMinor{version.minorVersion});
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features
