#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "zorv_qv_native_base.h"
#include "devices/features/framework/devicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The 32 status bits of a channel alone, asked for with a header-only
// request (HCMSG_MOT_REQ_USTATUSBITS unless Messages says otherwise) and
// answered with its reply (the header, a channel word, the 4-byte bit
// field). Caches the latest answer and raises the notification
// (UniversalStatusBitsChanged, 48, unless Messages says otherwise) on the
// first answer and on every change, while it holds its cache lock. Drives
// no status items.
//
// The body of the status-bits features, which publish it under the bits'
// own type (UniversalStatusBitsDeviceFeature, SolenoidStatusBitsDeviceFeature,
// Piezo::PiezoStatusBitsDeviceFeature).
// Answers arrive on the stream's reader thread; reads come from application
// threads.
class StatusBitsDeviceFeature : public DeviceFeature {
public:
    ~StatusBitsDeviceFeature() override = default;

    // A 12-byte answer for the own channel is cached; any other size is
    // logged at Error and ignored, another channel's answer silently.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    // Caches the bits, notifying on the first answer and on every change;
    // always 0.
    ResultCode StoreStatusBits(std::uint32_t bits);

    // The request, the reply and the notification of one kind of bits.
    struct Messages {
        std::uint16_t requestId;
        std::uint16_t replyId;
        ZORV_NotificationId notificationId;
    };
    // The motor channels' bits.
    static Messages MotorMessages();

protected:
    StatusBitsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                            std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                            Messages messages = MotorMessages());

    // Asks the controller for the bits and waits up to `wait`, then copies
    // the latest bits; with a wait of 0 the cached bits are copied without
    // asking, and a null `bits` only asks. 19 before the command is bound,
    // the request's own failure (4 on timeout), 22 before any answer.
    ResultCode GetStatusBits(std::uint32_t* bits, std::chrono::milliseconds wait);

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    const Messages messages_;
    std::recursive_mutex mutex_;
    std::optional<std::uint32_t> bits_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
