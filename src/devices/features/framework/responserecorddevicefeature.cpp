/*
 * Keeps the latest record as raw bytes and derives the notification and the status item updates
 * from it. A derived class passes a decoded record to StoreRecord, which drops repeats, saves the
 * bytes, notifies, and then lets UpdateStatusItems choose between RaiseError and ResetAllErrors.
 * CopyRecord hands the saved bytes back under the same lock. Record length, message id and whether
 * error items move all come from the Kind given at construction.
 */
#include "devices/features/framework/responserecorddevicefeature.h"

#include <cstring>
#include <utility>

#include "devices/features/framework/createstatusitemonce.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

// The code follows the 16-bit channel ident in both records.
constexpr std::uint32_t CodeOffset = 2;

}  // namespace

// Members are initialised in declaration order, so kind_ is ready before record_ takes its size
// from it. The base reads kind.messageId before kind is moved.
ResponseRecordDeviceFeature::ResponseRecordDeviceFeature(FirmwareVersion requiredFirmwareVersion, Kind kind,
                                                         std::shared_ptr<IStatusItemStore> itemStore,
                                                         const ResponseErrorMap& errorMap,
                                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(requiredFirmwareVersion, {QelProcessorKey(kind.messageId, 0)}, command),
      command_(std::move(command)),
      kind_(std::move(kind)),
      errorMap_(errorMap),
      itemStore_(std::move(itemStore)),
      record_(kind_.recordLength) {
    // Runs in the body because it needs errorMap_ and itemStore_ already set.
    InitializeStatusItems();
}

void ResponseRecordDeviceFeature::InitializeStatusItems() {
    if (!itemStore_) {
        return;
    }
    for (const auto& [code, id] : errorMap_) {
        CreateStatusItemOnce(*itemStore_, id, ZORV_ValueType_Boolean, ZORV_Value{});
    }
    ZORV_Value cleared{};
    cleared.integerValue = ClearedValue;
    CreateStatusItemOnce(*itemStore_, ZORV_StatusItemId_UnrecognisedError, ZORV_ValueType_Integer, cleared);
}

ResultCode ResponseRecordDeviceFeature::StoreRecord(const std::byte* record) {
    Threading::LockGuard lock(mutex_);
    // record_ starts as zeros, so without known_ a first record of all zeros would pass for a
    // repeat and raise no notification.
    if (known_ && std::memcmp(record_.data(), record, record_.size()) == 0) {
        return ResultCode::Success;
    }
    std::memcpy(record_.data(), record, record_.size());
    known_ = true;
    Notify(kind_.notificationId, 0, 0);
    // Takes mutex_ a second time on this thread, which works only because the mutex is recursive.
    UpdateStatusItems();
    return ResultCode::Success;
}

ResultCode ResponseRecordDeviceFeature::CopyRecord(std::byte* out) {
    if (!command_ || !command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    Threading::LockGuard lock(mutex_);
    if (!known_) {
        return ResultCode::DataNotLoaded;
    }
    // The caller's buffer must have room for kind_.recordLength bytes.
    std::memcpy(out, record_.data(), record_.size());
    return ResultCode::Success;
}

void ResponseRecordDeviceFeature::UpdateStatusItems() {
    Threading::LockGuard lock(mutex_);
    if (!known_) {
        return;
    }
    // Bytes 00 80 at offsets 2 and 3 read as 0x8000, the no-error code.
    const std::uint16_t code = byteUtilities_.ReadLittleEndianUInt16(CodeOffset, record_);
    if (code == NoErrorCode) {
        ResetAllErrors();
    } else {
        RaiseError(code);
    }
}

void ResponseRecordDeviceFeature::RaiseError(std::uint16_t code) {
    if (!kind_.movesErrorItems || !itemStore_) {
        return;
    }
    const auto mapped = errorMap_.find(code);
    if (mapped != errorMap_.end()) {
        // Items set by earlier codes stay set: errors add up until a no-error record resets them.
        itemStore_->UpdateMultipleStatusItemValues({{mapped->second, 1}});
    } else {
        // An unmapped code 0x1234 is stored as 4660, replacing the previous unrecognised code.
        itemStore_->UpdateMultipleStatusItemValues({{ZORV_StatusItemId_UnrecognisedError, code}});
    }
}

void ResponseRecordDeviceFeature::ResetAllErrors() {
    if (!kind_.movesErrorItems || !itemStore_) {
        return;
    }
    StatusItemValueUpdates updates;
    // One entry per mapped code plus one for UnrecognisedError.
    updates.reserve(errorMap_.size() + 1);
    for (const auto& [code, id] : errorMap_) {
        updates.emplace_back(id, 0);
    }
    updates.emplace_back(ZORV_StatusItemId_UnrecognisedError, ClearedValue);
    itemStore_->UpdateMultipleStatusItemValues(updates);
}

ResultCode ResponseRecordDeviceFeature::GetStatusItemCount(std::uint16_t& count) {
    if (!itemStore_) {
        return ResultCode::InternalError;
    }
    return itemStore_->GetStatusItemCount(count);
}

ResultCode ResponseRecordDeviceFeature::GetStatusItems(std::uint16_t start, std::uint16_t count, ZORV_StatusItem& first,
                                                       std::uint16_t& returned) {
    // Without a store, neither first nor returned is written.
    if (!itemStore_) {
        return ResultCode::InternalError;
    }
    return itemStore_->GetStatusItems(start, count, first, returned);
}

}  // namespace Corvelin::MotionControl::Devices::Features
