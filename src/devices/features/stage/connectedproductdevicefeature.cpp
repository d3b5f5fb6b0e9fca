/*
 * Keeps one optional product per channel and passes each change on to the unit converters and then
 * to the notification consumers. A change takes setMutex_ first and productMutex_ inside it; code
 * that needs both must keep that order or risk a deadlock. Getters copy out under productMutex_
 * alone, so what a caller receives stays valid after a later change.
 */
#include "devices/features/stage/connectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

void ConnectedProductDeviceFeature::Initialize(IInitializeMotorUnitConverterDeviceFeature* initializer) {
    // Takes the setters' lock, so the pointer cannot change between a setter's null test and its
    // use of it.
    const std::lock_guard lock(setMutex_);
    initializer_ = initializer;
}

bool ConnectedProductDeviceFeature::IsConnectedProductSet() {
    const std::lock_guard lock(productMutex_);
    return product_.has_value();
}

ResultCode ConnectedProductDeviceFeature::GetConnectedProductInfo(ZORV_ConnectedProductInfo& info) {
    const std::lock_guard lock(productMutex_);
    if (!product_) {
        return ResultCode::ConnectedProductNotSet;
    }
    product_->GetInfo(info);
    return ResultCode::Success;
}

ResultCode ConnectedProductDeviceFeature::GetConnectedProductName(std::string& name) {
    const std::lock_guard lock(productMutex_);
    if (!product_) {
        return ResultCode::ConnectedProductNotSet;
    }
    name = product_->GetName();
    return ResultCode::Success;
}

ResultCode ConnectedProductDeviceFeature::GetConnectedProductSettings(std::string& settings) {
    const std::lock_guard lock(productMutex_);
    if (!product_) {
        return ResultCode::ConnectedProductNotSet;
    }
    // A product without settings leaves the text as it was.
    product_->GetSettings(settings);
    return ResultCode::Success;
}

bool ConnectedProductDeviceFeature::HasSettings() {
    const std::lock_guard lock(productMutex_);
    // Both tests run under one lock. Calling IsConnectedProductSet() here instead would lock the
    // non-recursive productMutex_ twice.
    return product_ && product_->HasSettings();
}

ResultCode ConnectedProductDeviceFeature::SetConnectedProduct(const ConnectedProducts::ConnectedProduct& product) {
    {
        const std::lock_guard setLock(setMutex_);
        {
            const std::lock_guard productLock(productMutex_);
            if (product_ && product_->GetName() == product.GetName()) {
                return ResultCode::Success;
            }
            product_ = product;
        }
        // The product stays held when its converters are refused: the caller
        // learns the code, and the channel has a product to report.
        if (initializer_ != nullptr) {
            // Uses the caller's product, not product_, because productMutex_ is already released
            // here.
            const ResultCode result = product.SetUnitConverters(initializer_);
            if (result != ResultCode::Success) {
                return result;
            }
        }
    }
    // Both parameters are 0, so a consumer has to read the product back. With concurrent setters
    // it may already find a later one.
    notificationProvider_.Notify(ZORV_NotificationId_ConnectedProductChanged, 0, 0);
    return ResultCode::Success;
}

ResultCode ConnectedProductDeviceFeature::SetConnectedProductInfo(const ZORV_ConnectedProductInfo& info) {
    // The first byte decides: a name starting with a zero byte is empty, whatever follows it.
    if (info.name[0] == '\0') {
        return ResultCode::InvalidArgument;
    }
    return SetConnectedProduct(ConnectedProducts::ConnectedProduct(info));
}

void ConnectedProductDeviceFeature::Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) {
    notificationProvider_.Notify(id, param1, param2);
}

void ConnectedProductDeviceFeature::RegisterNotificationConsumer(INotificationConsumer* consumer) {
    notificationProvider_.RegisterNotificationConsumer(consumer);
}

void ConnectedProductDeviceFeature::UnregisterNotificationConsumer(INotificationConsumer* consumer) {
    notificationProvider_.UnregisterNotificationConsumer(consumer);
}

}  // namespace Corvelin::MotionControl::Devices::Features
