#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "zorv_qv_native_base.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/sendlock.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// What the output voltage and position features share: one signed 16-bit
// value of a piezo channel, sent and reported behind the channel word (a
// 10-byte reply), requested with a header-only message, and cached as the
// controller last reported it (and, where the feature says so, as it was
// last sent). A change of the cached value raises the feature's
// notification, on the thread that stored it.
//
// The cache is one atomic word holding the value and its presence, so the
// stream's reader thread (replies) and application threads (sets and gets)
// share it without a lock. A set that caches what it sends holds the
// feature's SendLock. Gets block up to their wait; nothing else blocks.
class ChannelValueDeviceFeature : public DeviceFeature {
public:
    // The messages and notification of one value.
    struct Messages {
        std::uint16_t setId;
        std::uint16_t requestId;
        std::uint16_t replyId;
        ZORV_NotificationId notificationId;
    };

    ~ChannelValueDeviceFeature() override = default;

    // A 10-byte reply for the own channel is cached; another size is logged
    // (Error, Internal) and ignored, another channel ignored silently.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

protected:
    ChannelValueDeviceFeature(FirmwareVersion requiredFirmwareVersion, Messages messages,
                              std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    // 19 before the command is bound. With `value` and no wait the cache
    // alone (22 while empty); otherwise the request and its wait (its
    // failure returned), then the cache when `value` is given.
    ResultCode GetValue(std::int16_t* value, std::chrono::milliseconds wait);
    // 19 before the command is bound, else the send's result; after a
    // successful send the value is cached when `cacheSent`.
    ResultCode SendValue(std::int16_t value, bool cacheSent);
    // Caches `value`, notifying when the cache was empty or held another
    // value. Always 0.
    ResultCode StoreValue(std::int16_t value);

private:
    // Set in the cached word once a value is there.
    static constexpr std::uint32_t Present = 0x10000U;

    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    const Messages messages_;
    std::atomic<std::uint32_t> cache_{0};
    SendLock sendLock_;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
