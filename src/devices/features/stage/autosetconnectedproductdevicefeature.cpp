/*
 * Asks a builder for the stage's description and makes the result the connected product.
 * Initialize must come first, since it supplies both collaborators.
 */
#include "devices/features/stage/autosetconnectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

AutoSetConnectedProductDeviceFeature& AutoSetConnectedProductDeviceFeature::Initialize(
    IConnectedProductDeviceFeature* connectedProduct, IConnectedProductBuilder* builder) {
    connectedProduct_ = connectedProduct;
    builder_ = builder;
    initialized_ = true;
    return *this;
}

ResultCode AutoSetConnectedProductDeviceFeature::AutoSetConnectedProduct() {
    // Initialize accepts null pointers, so they are tested here too and give the same answer as a
    // missing Initialize.
    if (!initialized_ || connectedProduct_ == nullptr || builder_ == nullptr) {
        return ResultCode::NotInitialized;
    }
    ZORV_ConnectedProductInfo info{};
    ResultCode result = builder_->BuildConnectedProductInfo(info);
    // Tested before the builder's result, so an empty name replaces even a specific failure code.
    if (info.name[0] == '\0') {
        result = ResultCode::ConnectedProductNotSet;
    }
    if (result != ResultCode::Success) {
        return result;
    }
    return connectedProduct_->SetConnectedProductInfo(info);
}

}  // namespace Corvelin::MotionControl::Devices::Features
