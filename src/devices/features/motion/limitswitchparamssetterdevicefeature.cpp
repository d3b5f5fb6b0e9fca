/*
 * Sends a channel's whole limit-switch record to the controller, and turns the write of a single
 * setting into such a record. A setting write reads the stored record through the getter, changes
 * one field in ApplySetting and passes the result to SetLimitSwitchParams, which sends it and then
 * stores it. With a batch given, the shared batch manager keeps the changed copy for a later send.
 * A refused value ends this path before a message goes out, and a failed send leaves the store as
 * it was.
 */
#include "devices/features/motion/limitswitchparamssetterdevicefeature.h"

#include <chrono>
#include <utility>

#include "devices/features/motion/limitswitchparams.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
using namespace LimitSwitchParams;

// `value` placed into the bits of `field` of the word, the other bits kept;
// false when the value has bits outside the field. Words are taken by value:
// the record is packed.
bool PutBits(std::uint16_t word, std::int64_t value, std::int64_t field, std::uint16_t& result) {
    // The mask is cut to the 16 bits of a word, so a negative or too large value always has bits
    // outside it and is refused. With a field of 0x07, value 3 turns word 0x0041 into 0x0043,
    // while value 8 returns false and leaves result untouched.
    const std::int64_t bits = field & 0xFFFF;
    if ((value & ~bits) != 0) {
        return false;
    }
    result = static_cast<std::uint16_t>((word & ~bits) | value);
    return true;
}

}  // namespace

// The base is built first and gets a copy of command; only the member takes it by move. Moving it
// in the base call would leave command_ null.
LimitSwitchParamsSetterDeviceFeature::LimitSwitchParamsSetterDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, ILimitSwitchParamsGetterDeviceFeature* getter,
    ILimitSwitchParamsStore* store, ParamsManager<ZORV_LimitSwitchParams>& batches,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(std::move(requiredFirmwareVersion), {}, command),
      getter_(getter),
      store_(store),
      batches_(batches),
      command_(std::move(command)) {}

ResultCode LimitSwitchParamsSetterDeviceFeature::SetLimitSwitchParams(const ZORV_LimitSwitchParams& params) {
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // The whole word is tested, not just the mode bits: mode 0 with stage bits set, such as
    // 0x0040, passes. ApplySetting does not make this check, so a setting write that clears the
    // word is refused here.
    if (params.softLimitMode == 0) {
        return ResultCode::InvalidArgument;
    }
    const SendLock::Held held(sendLock_);
    // The struct's bytes are the message payload as they stand, so its field order and packing are
    // the wire format.
    const ResultCode sent = command_->SendExtendedMessage(
        Ids::HCMSG_MOT_SET_LIMSWITCHPARAMS, reinterpret_cast<const std::byte*>(&params), sizeof(params), true);
    if (sent != ResultCode::Success) {
        return sent;
    }
    // Reached only after a successful send, so the store does not show a record the controller was
    // never sent.
    return store_ != nullptr ? store_->SetStoredParams(params) : ResultCode::InternalError;
}

ResultCode LimitSwitchParamsSetterDeviceFeature::UpdateParams(std::uint16_t key, const ZORV_Value& value,
                                                              std::optional<std::int32_t> batch) {
    if (getter_ == nullptr) {
        return ResultCode::InternalError;
    }
    // From the stored record to the record stored again: a set of another
    // field in between would otherwise be sent back as it was.
    const SendLock::Held held(sendLock_);
    // The three callbacks fetch the record, change it and send it. The last one takes sendLock_
    // again on this thread, so the lock has to allow nested holds.
    return batches_.UpdateParams(
        batch, 0,
        [this](ParamsIndex, ZORV_LimitSwitchParams& record) {
            // A wait of zero takes the record from the store without a request to the controller.
            return getter_->GetLimitSwitchParams(&record, std::chrono::milliseconds{0});
        },
        [key, &value](ZORV_LimitSwitchParams& record) { return ApplySetting(key, value, record); },
        [this](ParamsIndex, const ZORV_LimitSwitchParams& record) { return SetLimitSwitchParams(record); });
}

ResultCode LimitSwitchParamsSetterDeviceFeature::ApplySetting(std::uint16_t key, const ZORV_Value& value,
                                                              ZORV_LimitSwitchParams& record) {
    const std::int64_t integer = value.integerValue;
    const std::int64_t swapped = value.booleanValue != 0 ? BitMask_HardLimitSwitchesSwapped : 0;
    // PutBits writes through a reference, which cannot bind to a field of the packed record, so
    // the words are edited in locals. They go back only after the check below, so a refused write
    // leaves the record unchanged.
    std::uint16_t clockwise = record.clockwiseHardLimit;
    std::uint16_t counterclockwise = record.counterclockwiseHardLimit;
    std::uint16_t softLimitMode = record.softLimitMode;
    bool accepted = true;
    switch (key) {
    case 0:
        accepted = PutBits(clockwise, integer, BitMask_HardLimitOperatingModes, clockwise);
        break;
    case 1:
        accepted = PutBits(counterclockwise, integer, BitMask_HardLimitOperatingModes, counterclockwise);
        break;
    case 2:
        // The result can be ignored: swapped is either 0 or the mask itself, so it always fits. A
        // word of 0x0002 becomes 0x0082.
        PutBits(clockwise, swapped, BitMask_HardLimitSwitchesSwapped, clockwise);
        PutBits(counterclockwise, swapped, BitMask_HardLimitSwitchesSwapped, counterclockwise);
        break;
    case 3:
        // The low 32 bits are kept as a signed number, so -1 and 4294967295 both give -1.
        record.clockwiseSoftLimit = static_cast<std::int32_t>(static_cast<std::uint32_t>(integer));
        break;
    case 4:
        record.counterclockwiseSoftLimit = static_cast<std::int32_t>(static_cast<std::uint32_t>(integer));
        break;
    case 5:
        accepted = PutBits(softLimitMode, integer, BitMask_SoftLimitOperatingModes, softLimitMode);
        break;
    case 6:
        accepted = PutBits(softLimitMode, integer, BitMask_StageConnected, softLimitMode);
        break;
    default:
        accepted = false;
        break;
    }
    if (!accepted) {
        return ResultCode::InvalidArgument;
    }
    record.clockwiseHardLimit = clockwise;
    record.counterclockwiseHardLimit = counterclockwise;
    record.softLimitMode = softLimitMode;
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features
