#pragma once

#include <chrono>
#include <memory>

#include "devices/features/drive/itriggerparamsforstepperdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and writes a stepper channel's trigger byte, carried like the
// brushless one (TriggerParamsForDcBrushlessDeviceFeature) with another
// layout. Settings: "trigger.input.activationResponse" (bits 0x70),
// "trigger.input.enabled" (bit 0x01), "trigger.output.activationResponse"
// (bits 0x8C), "trigger.output.enabled" (bit 0x02); notification 55. A
// response value with bits outside its field is refused with 12 and nothing
// is sent.
class TriggerParamsForStepperDeviceFeature
    : public ParameterFeature<ZORV_TriggerParamsForStepper, ITriggerParamsForStepperDeviceFeature> {
public:
    TriggerParamsForStepperDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetTriggerParamsForStepper(ZORV_TriggerParamsForStepper* params,
                                          std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetTriggerParamsForStepper(const ZORV_TriggerParamsForStepper& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
