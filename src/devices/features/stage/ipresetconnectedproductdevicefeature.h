#pragma once

#include <string>

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Chooses a channel's connected product by its catalogue name, from the
// products its controller supports. Application threads, or the opening
// thread for identification by hardware; SetConnectedProduct blocks while
// it sends the actuator type and applies the product's default settings.
// Every operation gives 19 before the feature is initialised.
class IPresetConnectedProductDeviceFeature {
public:
    virtual ~IPresetConnectedProductDeviceFeature() = default;

    // `found` is whether a supported product has exactly this name
    // (case-sensitive, whole string).
    virtual ResultCode FindSupportedProduct(const std::string& name, bool& found) = 0;
    // The supported names in catalogue order joined by "," ("" for none);
    // `names` is untouched on failure.
    virtual ResultCode GetSupportedProducts(std::string& names) = 0;
    // Tells the controller the product's stage id (when it has one), makes it
    // the connected product and applies its default settings (when it has
    // them and the device has a settings feature), stopping at the first
    // failure without undoing earlier steps. 23 for a name not supported;
    // 10 when the product has a stage id but the device cannot send one;
    // otherwise the failing step's code.
    virtual ResultCode SetConnectedProduct(const std::string& name) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetPresetConnectedProductDeviceFeature = IGetFeature<IPresetConnectedProductDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
