/*
 * Reads, caches and sets a channel's enable state. A get that waits sends a request, lets
 * ProcessQelMessage store the reply in the cache, and then copies the cache out; a set sends the
 * new state, pauses, and reads back through the same get. The packet handler and the callers share
 * the cached value under one mutex, and the command must be bound before either call.
 */
#include "devices/features/framework/channelenablestatedevicefeature.h"

#include <string>
#include <thread>
#include <utility>

#include "protocol/commandids.h"
#include "protocol/qelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

constexpr std::size_t ExpectedPacketLength = 6;
constexpr std::size_t StateByteIndex = 3;

}  // namespace

ChannelEnableStateDeviceFeature::ChannelEnableStateDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::chrono::milliseconds settleTime,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(requiredFirmwareVersion, {QelProcessorKey(CommandIds::HCMSG_MOT_GET_CHANENABLESTATE, 0)},
                    command),
      command_(std::move(command)),
      settleTime_(settleTime) {}

bool ChannelEnableStateDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/,
                                                        const std::vector<std::byte>& packet) {
    if (packet.size() != ExpectedPacketLength) {
        LogUnexpectedSize(CommandIds::HCMSG_MOT_GET_CHANENABLESTATE, packet.size(), ExpectedPacketLength);
        return false;
    }
    std::lock_guard lock(stateMutex_);
    state_ = std::to_integer<ZORV_EnableState>(packet[StateByteIndex]);
    return true;
}

ResultCode ChannelEnableStateDeviceFeature::GetChannelEnableState(ZORV_EnableState* state,
                                                                  std::chrono::milliseconds wait) {
    if (!command_ || !command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // With NoWait and an output pointer the cache alone answers, so the value can be old. A null
    // pointer still sends the request, which lets a caller refresh the cache.
    if (state == nullptr || wait != Protocol::Qel::QelCommand::NoWait) {
        const ResultCode requested = command_->SendHeaderMessageAndWaitForResponse(
            CommandIds::HCMSG_MOT_REQ_CHANENABLESTATE, std::byte{0}, wait, *this);
        if (requested != ResultCode::Success) {
            return requested;
        }
    }
    if (state == nullptr) {
        return ResultCode::Success;
    }
    // Taken only now, because ProcessQelMessage needs the same mutex to store the reply the
    // request above waits for.
    std::lock_guard lock(stateMutex_);
    if (!state_) {
        return ResultCode::DataNotLoaded;
    }
    *state = *state_;
    return ResultCode::Success;
}

ResultCode ChannelEnableStateDeviceFeature::SetChannelEnableState(ZORV_EnableState state,
                                                                  std::chrono::milliseconds wait) {
    if (!command_ || !command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    const ResultCode sent =
        command_->SendHeaderMessage(CommandIds::HCMSG_MOT_SET_CHANENABLESTATE, static_cast<std::byte>(state));
    if (sent != ResultCode::Success) {
        return sent;
    }
    if (wait == Protocol::Qel::QelCommand::NoWait) {
        return ResultCode::Success;
    }
    // The controller needs this long to switch before it reports the new
    // state; it is a fixed pause, not a wait for an event.
    if (settleTime_ > std::chrono::milliseconds::zero()) {
        // Comes on top of the wait: with a settle time of 100 ms and a wait of 500 ms, the caller
        // is held for the pause and the read-back still gets its full 500 ms.
        std::this_thread::sleep_for(settleTime_);
    }
    ZORV_EnableState readBack = 0;
    // A failed read-back becomes VerificationFailure whatever its own code was, while a readable
    // but different state gives Fail, e.g. 1 set and 2 read. Neither undoes the set already sent.
    if (GetChannelEnableState(&readBack, wait) != ResultCode::Success) {
        return ResultCode::VerificationFailure;
    }
    return readBack == state ? ResultCode::Success : ResultCode::Fail;
}

}  // namespace Corvelin::MotionControl::Devices::Features
