/*
 * Sends the scan's start and stop messages and turns incoming scan packets into queued records.
 * ProcessQelMessage checks a packet's size, copies the record out from behind the header and hands
 * it to StoreParams, which appends it and raises the notification; GetNesbinScanData then takes
 * records from the front. The queue and the drop flag are shared by these paths, so they are
 * touched only under mutex_.
 */
#include "devices/features/tracking/nesbinscandevicefeature.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "logging/logtypes.h"
#include "protocol/commandids.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace {

namespace NesbinScanIds = Protocol::Qel::HostControllerProtocol::CommandIds;

constexpr std::size_t NesbinScanHeaderLength = 6;
// Derived from the record's size, 6 + 100 = 106, so a change to the struct's layout changes which
// packets are accepted.
constexpr std::size_t NesbinScanPacketLength = NesbinScanHeaderLength + sizeof(ZORV_PZ_NesbinScanData);
// The start message's two parameter bytes.
constexpr std::byte NesbinScanStartParameter{5};

}  // namespace

// Bases are initialised before members, so command is copied into the base first and moved into
// command_ afterwards.
NesbinScanDeviceFeature::NesbinScanDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                 std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(std::move(requiredFirmwareVersion), {QelProcessorKey{NesbinScanIds::HCMSG_NESBIN_GET_XYSCAN, 0}},
                    command),
      command_(std::move(command)) {}

ResultCode NesbinScanDeviceFeature::StartNesbinScan() {
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    const Threading::LockGuard lock(mutex_);
    // Cleared before the send, so a start that fails to go out still leaves the queue empty.
    queue_.clear();
    droppedThisScan_ = false;
    return command_->SendHeaderMessage(NesbinScanIds::HCMSG_NESBIN_REQ_XYSCAN, NesbinScanStartParameter,
                                       NesbinScanStartParameter);
}

ResultCode NesbinScanDeviceFeature::StopNesbinScan() {
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    const Threading::LockGuard lock(mutex_);
    return command_->SendHeaderMessage(NesbinScanIds::HCMSG_NESBIN_STOP_XYSCAN, std::byte{0}, std::byte{0});
}

// The wait is not used: an empty queue gives DataNotLoaded at once.
ResultCode NesbinScanDeviceFeature::GetNesbinScanData(ZORV_PZ_NesbinScanData* data, std::chrono::milliseconds) {
    const Threading::LockGuard lock(mutex_);
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    if (data == nullptr) {
        return ResultCode::InvalidArgument;  // the record stays queued
    }
    if (queue_.empty()) {
        return ResultCode::DataNotLoaded;
    }
    *data = queue_.front();
    queue_.pop_front();
    return ResultCode::Success;
}

bool NesbinScanDeviceFeature::ProcessQelMessage(std::uint16_t, const std::vector<std::byte>& packet) {
    const Threading::LockGuard lock(mutex_);
    if (packet.size() != NesbinScanPacketLength) {
        LogUnexpectedSize("HCMSG_NESBIN_GET_XYSCAN", packet.size(), NesbinScanPacketLength);
        return false;
    }
    ZORV_PZ_NesbinScanData data;
    // The exact size check above keeps this copy in bounds.
    std::memcpy(&data, packet.data() + NesbinScanHeaderLength, sizeof(data));
    return StoreParams(data);
}

// Takes mutex_ again while ProcessQelMessage holds it, which works only because the mutex is
// recursive.
bool NesbinScanDeviceFeature::StoreParams(const ZORV_PZ_NesbinScanData& data) {
    const Threading::LockGuard lock(mutex_);
    if (queue_.size() >= MaxQueuedRecords) {
        // Popping first keeps the limit: 65536 records become 65535, and the push brings them back
        // to 65536.
        queue_.pop_front();
        if (!droppedThisScan_) {
            droppedThisScan_ = true;
            IgnoreResult(AddTextToLog(Logging::LogLevel::Warning, Logging::LogCategory::Internal,
                                      "The X/Y scan queue holds " + std::to_string(MaxQueuedRecords) +
                                          " records not yet fetched: the oldest are dropped as new ones arrive."),
                         "a log that cannot be written changes nothing");
        }
    }
    try {
        queue_.push_back(data);
    } catch (const std::bad_alloc&) {
        return false;  // not taken, so it is not announced
    }
    Notify(ZORV_NotificationId_NesbinScanDataReceived, 0, 0);
    return true;
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
