#pragma once

#include <chrono>
#include <memory>

#include "devices/features/drive/itriggerparamsfordcbrushlessdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and writes a brushless controller's trigger byte, carried in the
// second parameter byte of header-only messages (a reply must name the
// device's channel in its first). Settings: "trigger.input.activationResponse"
// (bits 0x0E), "trigger.input.polarity" (bit 0x01 as 1 high, 2 low),
// "trigger.output.activationResponse" (bits 0xE0), "trigger.output.polarity"
// (bit 0x10); notification 46. A response value with bits outside its field,
// or a polarity other than 1 or 2, is refused with 12 and nothing is sent.
class TriggerParamsForDcBrushlessDeviceFeature
    : public ParameterFeature<ZORV_TriggerParamsForDcBrushless, ITriggerParamsForDcBrushlessDeviceFeature> {
public:
    TriggerParamsForDcBrushlessDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                             std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetTriggerParamsForDcBrushless(ZORV_TriggerParamsForDcBrushless* params,
                                              std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetTriggerParamsForDcBrushless(const ZORV_TriggerParamsForDcBrushless& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
