#pragma once

#include <chrono>
#include <memory>

#include "devices/features/drive/ipowerparamsdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and writes a stepper channel's phase power ("power.moveFactor",
// "power.restFactor", 1 to 100 percent through the settings; notification
// 40). The rest factor comes first in the record.
class PowerParamsDeviceFeature : public ParameterFeature<ZORV_PowerParams, IPowerParamsDeviceFeature> {
public:
    PowerParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                             std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode SetPowerParams(const ZORV_PowerParams& params) override { return SetParams(params); }
    ResultCode GetPowerParams(ZORV_PowerParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
