/*
 * Forwards status-item reads and notification calls to a shared store and holds no items or
 * consumers itself. Consumers registered here are registered with the store, so they also receive
 * what the store raises when its values change.
 */
#include "devices/features/framework/statusitemsdevicefeature.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Features {

StatusItemsDeviceFeature::StatusItemsDeviceFeature(std::shared_ptr<IStatusItemStore> store)
    : store_(std::move(store)) {}

// Goes out through the store, and so reaches the same consumers as the store's own notifications.
void StatusItemsDeviceFeature::Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) {
    if (store_ != nullptr) {
        store_->Notify(id, param1, param2);
    }
}

void StatusItemsDeviceFeature::RegisterNotificationConsumer(INotificationConsumer* consumer) {
    if (store_ != nullptr) {
        store_->RegisterNotificationConsumer(consumer);
    }
}

void StatusItemsDeviceFeature::UnregisterNotificationConsumer(INotificationConsumer* consumer) {
    if (store_ != nullptr) {
        store_->UnregisterNotificationConsumer(consumer);
    }
}

ResultCode StatusItemsDeviceFeature::GetStatusItem(ZORV_StatusItemId id, ZORV_StatusItem& item) {
    // On this path the output argument is left unwritten, so callers must look at the result code
    // before using it.
    if (store_ == nullptr) {
        return ResultCode::InternalError;
    }
    return store_->GetStatusItem(id, item);
}

ResultCode StatusItemsDeviceFeature::GetStatusItemCount(std::uint16_t& count) {
    if (store_ == nullptr) {
        return ResultCode::InternalError;
    }
    return store_->GetStatusItemCount(count);
}

// `first` is the first element of the caller's array, which needs room for `count` records.
ResultCode StatusItemsDeviceFeature::GetStatusItems(std::uint16_t start, std::uint16_t count, ZORV_StatusItem& first,
                                                    std::uint16_t& returned) {
    if (store_ == nullptr) {
        return ResultCode::InternalError;
    }
    return store_->GetStatusItems(start, count, first, returned);
}

}  // namespace Corvelin::MotionControl::Devices::Features
