/*
 * Keeps the products a channel supports and applies one of them by name. Find is the search behind
 * both FindSupportedProduct and SetConnectedProduct. Applying a product goes in a fixed order:
 * stage id to the actuator-type feature, product to the connected-product feature, then its
 * settings text to the settings feature. The public methods that return a result answer
 * NotInitialized until Initialize has run.
 */
#include "devices/features/stage/presetconnectedproductdevicefeature.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace Corvelin::MotionControl::Devices::Features {

PresetConnectedProductDeviceFeature::PresetConnectedProductDeviceFeature(ISetSettings* settings)
    : settings_(settings) {}

void PresetConnectedProductDeviceFeature::Initialize(std::vector<ConnectedProducts::ConnectedProduct> supported,
                                                     IConnectedProductDeviceFeature* connectedProduct,
                                                     ISetActuatorTypeDeviceFeature* actuatorType) {
    supported_ = std::move(supported);
    connectedProduct_ = connectedProduct;
    actuatorType_ = actuatorType;
    initialized_ = true;
}

// The match is exact, and the first of two equal names wins. The pointer refers into supported_,
// so it must not be kept across another Initialize.
const ConnectedProducts::ConnectedProduct* PresetConnectedProductDeviceFeature::Find(const std::string& name) const {
    for (const ConnectedProducts::ConnectedProduct& product : supported_) {
        if (product.GetName() == name) {
            return &product;
        }
    }
    return nullptr;
}

ResultCode PresetConnectedProductDeviceFeature::FindSupportedProduct(const std::string& name, bool& found) {
    if (!initialized_) {
        return ResultCode::NotInitialized;
    }
    // An unknown name is not an error here: the call succeeds with found set to false.
    found = Find(name) != nullptr;
    return ResultCode::Success;
}

ResultCode PresetConnectedProductDeviceFeature::GetSupportedProducts(std::string& names) {
    if (!initialized_) {
        return ResultCode::NotInitialized;
    }
    names.clear();
    for (std::size_t i = 0; i < supported_.size(); ++i) {
        // The comma goes before every name but the first, so A and B give "A,B" and an empty list
        // gives an empty string.
        if (i != 0) {
            names += ',';
        }
        names += supported_[i].GetName();
    }
    return ResultCode::Success;
}

ResultCode PresetConnectedProductDeviceFeature::SetConnectedProduct(const std::string& name) {
    if (!initialized_) {
        return ResultCode::NotInitialized;
    }
    const ConnectedProducts::ConnectedProduct* product = Find(name);
    if (product == nullptr) {
        return ResultCode::ConnectedProductNotSupported;
    }
    // A product without a stage id skips this step, so a missing actuator-type feature matters
    // only for products that have one.
    if (std::uint16_t stageId = 0; product->GetStageId(stageId)) {
        if (actuatorType_ == nullptr) {
            return ResultCode::InternalError;
        }
        if (const ResultCode sent = actuatorType_->SetActuatorType(stageId); sent != ResultCode::Success) {
            return sent;
        }
    }
    if (connectedProduct_ == nullptr) {
        return ResultCode::InternalError;
    }
    // Nothing is rolled back: if this fails, the stage id has already been sent, and if the
    // settings below fail, the product stays set.
    if (const ResultCode set = connectedProduct_->SetConnectedProduct(*product); set != ResultCode::Success) {
        return set;
    }
    std::string text;
    if (settings_ != nullptr && product->GetSettings(text)) {
        return settings_->SetSettings(text);
    }
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features
