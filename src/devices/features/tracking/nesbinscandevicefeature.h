#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "zorv_qv_native_tracking.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/tracking/inesbinscandevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The X/Y scan of the compact tracking controller: a start (header only, 5
// and 5) and a stop (0 and 0) message, and a first-in first-out queue of
// the 100-byte records the controller then sends on its own, one 106-byte
// packet each, without a channel word. Every accepted packet is queued and
// raises NesbinScanDataReceived (108), identical ones too; a packet of
// another size is logged and dropped. No cache, no settings, no loading.
//
// The queue holds at most MaxQueuedRecords (a full 16-bit sequence of
// records): past that the oldest record goes, with one Warning per scan (a
// start re-arms it). A start empties the queue; a stop and errors leave it.
//
// Threads: application threads start, stop and take records; the stream's
// reader thread queues them. One recursive lock serialises all four, so a
// start cannot interleave with an arriving record; the notification is
// raised under it (application callbacks are held back until it is
// released). Nothing blocks beyond a send.
class NesbinScanDeviceFeature : public DeviceFeature, public INesbinScanDeviceFeature {
public:
    static constexpr std::size_t MaxQueuedRecords = 65536;

    NesbinScanDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                            std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~NesbinScanDeviceFeature() override = default;

    ResultCode StartNesbinScan() override;
    ResultCode StopNesbinScan() override;
    ResultCode GetNesbinScanData(ZORV_PZ_NesbinScanData* data, std::chrono::milliseconds wait) override;

    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

private:
    // Appends under the lock, dropping the oldest record when full.
    bool StoreParams(const ZORV_PZ_NesbinScanData& data);

    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    mutable std::recursive_mutex mutex_;
    std::deque<ZORV_PZ_NesbinScanData> queue_;
    bool droppedThisScan_ = false;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
