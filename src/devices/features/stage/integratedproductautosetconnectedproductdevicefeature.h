#pragma once

#include "devices/features/stage/presetautosetconnectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Identification on a controller built into its stage: the model text of the
// hardware information (8 characters at most) is the product name.
class IntegratedProductAutoSetConnectedProductDeviceFeature : public PresetAutoSetConnectedProductDeviceFeature {
protected:
    ResultCode NameFromHardwareInfo(const ZORV_HardwareInfo& info, std::string& name) const override;
};

}  // namespace Corvelin::MotionControl::Devices::Features
