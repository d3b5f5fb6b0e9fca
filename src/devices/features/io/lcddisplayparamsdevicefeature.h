#pragma once

#include <chrono>
#include <memory>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/io/ilcddisplayparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The front-panel knob and display of a benchtop brushless controller's rack
// device (settings "knob.sensitivity" and "lcdDisplay.*", notification 21).
// Its messages carry no channel word.
class LcdDisplayParamsDeviceFeature : public ParameterFeature<ZORV_LcdDisplayParams, ILcdDisplayParamsDeviceFeature> {
public:
    LcdDisplayParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetLcdDisplayParams(ZORV_LcdDisplayParams* params, std::chrono::milliseconds wait) override { return GetParams(params, wait); }
    ResultCode SetLcdDisplayParams(const ZORV_LcdDisplayParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
