#pragma once

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Asks the controller to restore its parameters to their factory defaults.
// Application threads call it.
class IRestoreFactoryDefaultsDeviceFeature {
public:
    virtual ~IRestoreFactoryDefaultsDeviceFeature() = default;

    // Sends the header-only restore message for the device's channel without
    // waiting; no cached parameters anywhere are cleared or reloaded. 19
    // before the device has bound the feature, 10 for a feature built with
    // an unknown variant (nothing sent), else the result of the send (5 when
    // the device gives no address, the stream's result when it refuses the
    // write).
    virtual ResultCode RestoreFactoryDefaults() = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetRestoreFactoryDefaultsDeviceFeature = IGetFeature<IRestoreFactoryDefaultsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
