#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/irequeststatus.h"
#include "devices/features/framework/istatussetter.h"
#include "devices/features/motion/movecompletionwalk.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

class ICalibrationDeviceFeature;

// What the stepper, universal, WYBORN and piezo status features share: they
// parse a status update message (a 6-byte header, then one block per
// channel: a 16-bit channel number and one status record), hand the record
// of their own channel to the channel's status store, and ask the
// controller for a status update and wait for it.
//
// The record passes through the same walk as the move-completion messages'
// blocks, so an active calibration converts the position on both roads.
// Wrong sizes are logged (Error, Internal) and ignored; a packet without a
// block of the own channel, a module without a channel or a feature without
// a store handles nothing and logs nothing.
class MotorStatusDeviceFeature : public DeviceFeature, public IRequestStatus {
public:
    ~MotorStatusDeviceFeature() override;

    // True when a record of the own channel was stored; the follow-up
    // message of the concrete feature has then been sent.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    // Sends the status request and waits up to `wait` for the update; 0
    // sends without waiting. 19 before the command is bound, else the
    // request's result.
    ResultCode RequestStatus(std::chrono::milliseconds wait) override;

protected:
    // `store` (may be null) receives records of `recordSize` bytes; it and
    // `calibration` (may be null) are not owned and must outlive the
    // feature.
    // `headerOnly` says what an update of the header alone is (see
    // MoveCompletionWalk).
    MotorStatusDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::uint16_t updateMessageId,
                             std::uint16_t requestMessageId, IStatusSetter* store,
                             std::uint16_t recordSize, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                             ICalibrationDeviceFeature* calibration,
                             MoveCompletionWalk::HeaderOnly headerOnly = MoveCompletionWalk::HeaderOnly::TooShort);

    // Called on the receiving thread after a record of the own channel has
    // been stored.
    virtual void OnStatusStored() = 0;

    // The request part of the getters: 19 before the command is bound; no
    // message when `readsCache` and `wait` is 0; otherwise the request and
    // its wait, whose failure is returned. 0 means go on and read the store.
    ResultCode RequestStatusUpdate(bool readsCache, std::chrono::milliseconds wait);

    // The getters: the request part, then a null `status` ends with 0, a
    // missing store gives 10, else the store's copy.
    template <typename Record, typename Store>
    ResultCode GetStatus(Record* status, std::chrono::milliseconds wait, Store* store,
                         ResultCode (Store::*read)(Record*)) {
        const ResultCode requested = RequestStatusUpdate(status != nullptr, wait);
        if (requested != ResultCode::Success || status == nullptr) {
            return requested;
        }
        if (store == nullptr) {
            return ResultCode::InternalError;
        }
        return (store->*read)(status);
    }

    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;

private:
    const std::uint16_t requestMessageId_;
    const bool hasStore_;
    // Stands in for a missing store, so that wrong sizes are still logged.
    const std::unique_ptr<IStatusSetter> discardingStore_;
    const MoveCompletionWalk walk_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
