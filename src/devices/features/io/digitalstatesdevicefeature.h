#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/parameterrecordcache.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// What the digital input and output features share: one small state value
// requested with a header-only message, kept in the engine's record cache
// (so a reader never sees the value present but unwritten while the stream's
// reader thread stores it) and announced when it changes. No settings, no
// batches, no load step.
class DigitalStatesDeviceFeature : public DeviceFeature {
public:
    ~DigitalStatesDeviceFeature() override = default;

protected:
    // `length` bytes of state; `notificationId` (parameters 0, 0) on change.
    DigitalStatesDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::vector<QelProcessorKey> keys,
                               std::shared_ptr<Protocol::Qel::IStandardQelCommand> command, std::uint16_t length,
                               ZORV_NotificationId notificationId);

    // 19 before the command is bound. With `out` and no wait the cache alone
    // (22 while empty); otherwise the request (parameter bytes 0 and
    // `secondParameter`) and its wait, then the cache when `out` is given.
    ResultCode GetStates(std::byte* out, std::chrono::milliseconds wait, std::uint16_t requestId,
                         std::byte secondParameter);
    // Caches `states`; a changed (or first) value raises the notification on
    // this thread, under the cache lock.
    ResultCode StoreStates(const std::byte* states);

    Protocol::Qel::IStandardQelCommand& GetCommand() const { return *command_; }

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    const ZORV_NotificationId notificationId_;
    ParameterRecordCache cache_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
