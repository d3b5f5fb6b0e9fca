#pragma once

#include <chrono>
#include <memory>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/io/iavmodesdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and writes the LED indicator modes of a controller (notification
// 95). A parameter feature without settings.
class AvModesDeviceFeature : public ParameterFeature<ZORV_AvMode, IAvModesDeviceFeature> {
public:
    AvModesDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetAvModes(ZORV_AvMode* modes, std::chrono::milliseconds wait) override {
        return GetParams(modes, wait);
    }
    ResultCode SetAvModes(const ZORV_AvMode& modes) override { return SetParams(modes); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
