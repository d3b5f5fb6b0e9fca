#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/piezo/ipiezostatusstore.h"
#include "devices/features/piezo/izerodevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Zeroes a piezo channel's position sensor (HCMSG_PZ_SET_ZERO, header only:
// channel, 0) and, when asked to wait, watches the channel's status store
// until the status shows zeroed (0x10) set and zeroing (0x20) clear. It
// takes no message of its own: the store is filled by the channel's status
// updates.
//
// The first check comes 400 ms after the command, as the controller needs
// that long to start; after it the waiter wakes on each stored status and
// at its deadline (the wait plus a millisecond after the command, as whole
// milliseconds count) rather than polling. A status not yet received counts
// as unfinished. Like a command's reply wait, the wait (limited or not)
// ends with 16 as soon as the device is closed or its stream goes
// (AbandonedWaits).
//
// SetZero blocks the calling application thread for its wait and holds no
// lock while it waits; the store is read under its own lock.
class ZeroDeviceFeature : public DeviceFeature, public IZeroDeviceFeature {
public:
    using Clock = std::chrono::steady_clock;

    // Before the first status check.
    static constexpr std::chrono::milliseconds CheckDelay{400};

    // `store` is the channel's (not owned, may be null: zeroing then never
    // shows finished) and must outlive the feature.
    ZeroDeviceFeature(FirmwareVersion requiredFirmwareVersion, IPiezoStatusStore* store,
                      std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~ZeroDeviceFeature() override = default;

    ResultCode SetZero(std::chrono::milliseconds wait) override;

    // Also notes the module, whose waits end when it is closed.
    void InitializeQelMessageProcessor(std::shared_ptr<Logging::IAddTextToLog> logger, IGetRemoteAddress* address,
                                       IGetRemoteChannel* channel,
                                       std::shared_ptr<Transport::DataStreams::IDataStream> stream) override;

private:
    ResultCode WaitOnZeroStatus(std::chrono::milliseconds wait, Clock::time_point sentAt);
    // Zeroed set and zeroing clear in the stored status.
    bool ZeroingFinished() const;
    // Until `until` (none: no limit) or `ended`.
    static void SleepUntil(std::optional<Clock::time_point> until, const std::stop_token& ended);

    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    IPiezoStatusStore* const store_;
    std::atomic<const void*> module_{nullptr};
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
