#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "zorv_qv_native_base.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/firmwareversion.h"
#include "protocol/commandids.h"
#include "protocol/isubmessageqelcommand.h"
#include "threading/lockguard.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// A read-only value of an inertial motor channel that travels as a
// sub-message block (a conversion factor, a current position): requested
// with 0x08C1, received in a 0x08C2 reply of exactly 14 bytes (header, id
// word, channel word, the 4-byte value) whose channel word names the
// channel. No set message exists and no setting shows it.
//
// Get with a pointer and no wait answers from the cache (22 while nothing
// arrived) and sends nothing; otherwise it requests and waits (0 returns at
// once, -1 without limit, else 4 when the wait runs out), then copies when a
// pointer was given. 19 before the device is connected.
//
// A new value (the first, even 0, or one that differs) is cached and raises
// the feature's notification (id, 0, 0) on the reader thread, inside the
// cache lock; an equal value changes nothing. A reply of another size is
// logged (Error, Internal) as "Received <name> packet with unexpected size
// (...)" and ignored, one for another channel ignored silently.
//
// Threads: application threads call Get (blocking up to its wait, no lock
// held meanwhile); the stream's reader thread calls ProcessQelMessage.
template <typename T>
class SubmessageValueDeviceFeature : public DeviceFeature {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) == 4, "a 4-byte value");

public:
    ~SubmessageValueDeviceFeature() override = default;

    bool ProcessQelMessage(std::uint16_t /*messageId*/, const std::vector<std::byte>& packet) override {
        if (packet.size() != ReplyLength) {
            LogUnexpectedSize(replyName_, packet.size(), ReplyLength);
            return false;
        }
        if (!command_->CheckChannel(packet)) {
            return false;
        }
        T value;
        std::memcpy(&value, packet.data() + ValueOffset, sizeof(T));
        Store(value);
        return true;
    }

protected:
    // `command` is the feature's own; its ids are bound here, which files
    // the feature under (0x08C2, subMessageId).
    SubmessageValueDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                 std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command,
                                 std::uint16_t subMessageId, std::string replyName,
                                 ZORV_NotificationId notificationId)
        : DeviceFeature(std::move(requiredFirmwareVersion), {}, command),
          command_(std::move(command)),
          replyName_(std::move(replyName)),
          notificationId_(notificationId) {
        namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
        command_->InitializeCommandIds(subMessageId, Ids::HCMSG_PZMOT_SET_PARAMS, Ids::HCMSG_PZMOT_REQ_PARAMS,
                                       Ids::HCMSG_PZMOT_GET_PARAMS, *this);
    }

    ResultCode GetValue(T* value, std::chrono::milliseconds wait) {
        if (!command_->IsInitialized()) {
            return ResultCode::NotInitialized;
        }
        if (value == nullptr || wait != std::chrono::milliseconds{0}) {
            if (const ResultCode requested = command_->SendRequestMessageAndWaitForResponse(wait, *this);
                requested != ResultCode::Success) {
                return requested;
            }
        }
        if (value == nullptr) {
            return ResultCode::Success;
        }
        Threading::LockGuard lock(mutex_);
        if (!cached_) {
            return ResultCode::DataNotLoaded;
        }
        *value = *cached_;
        return ResultCode::Success;
    }

private:
    static constexpr std::size_t ValueOffset = 10;
    static constexpr std::size_t ReplyLength = ValueOffset + sizeof(T);

    void Store(const T& value) {
        Threading::LockGuard lock(mutex_);
        if (cached_ && std::memcmp(&*cached_, &value, sizeof(T)) == 0) {
            return;
        }
        cached_ = value;
        Notify(notificationId_, 0, 0);
    }

    const std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command_;
    const std::string replyName_;
    const ZORV_NotificationId notificationId_;
    std::recursive_mutex mutex_;
    std::optional<T> cached_;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
