#pragma once

#include <string>
#include <vector>

#include "utilities/resultcode.h"
#include "devices/connectedproducts/connectedproduct.h"
#include "devices/features/framework/isetsettings.h"
#include "devices/features/stage/iconnectedproductdevicefeature.h"
#include "devices/features/stage/ipresetconnectedproductdevicefeature.h"
#include "devices/features/stage/isetactuatortypedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// A channel's catalogue of supported connected products, chosen by name.
//
// Holds no lock: Initialize runs while the product is built, before the
// device is used, and the list is only read afterwards. None of the pointers
// is owned; the product's feature group keeps them alive as long as this
// feature.
class PresetConnectedProductDeviceFeature : public IPresetConnectedProductDeviceFeature {
public:
    // `settings` applies default settings texts; null on products whose
    // products carry none to apply.
    explicit PresetConnectedProductDeviceFeature(ISetSettings* settings);
    ~PresetConnectedProductDeviceFeature() override = default;

    // The supported products in catalogue order, the feature that holds the
    // connected product, and the actuator-type feature (null when the
    // controller takes no stage id). A second call replaces all three.
    void Initialize(std::vector<ConnectedProducts::ConnectedProduct> supported,
                    IConnectedProductDeviceFeature* connectedProduct, ISetActuatorTypeDeviceFeature* actuatorType);

    ResultCode FindSupportedProduct(const std::string& name, bool& found) override;
    ResultCode GetSupportedProducts(std::string& names) override;
    // Also 10 when initialised without a connected-product feature.
    ResultCode SetConnectedProduct(const std::string& name) override;

private:
    const ConnectedProducts::ConnectedProduct* Find(const std::string& name) const;

    ISetSettings* const settings_;
    bool initialized_ = false;
    IConnectedProductDeviceFeature* connectedProduct_ = nullptr;
    ISetActuatorTypeDeviceFeature* actuatorType_ = nullptr;
    std::vector<ConnectedProducts::ConnectedProduct> supported_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
