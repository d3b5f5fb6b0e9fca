#pragma once

#include <chrono>
#include <memory>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/io/ibuttonparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The buttons of an integrated stage (settings "buttons.*", notification
// 57). Bit 3 and bit 4 of the read-only mask make the two program-time
// settings read-only; the record setter still writes every field.
class ButtonParamsDeviceFeature : public ParameterFeature<ZORV_ButtonParams, IButtonParamsDeviceFeature> {
public:
    ButtonParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command, std::uint16_t readOnlyMask);

    ResultCode GetButtonParams(ZORV_ButtonParams* params, std::chrono::milliseconds wait) override { return GetParams(params, wait); }
    ResultCode SetButtonParams(const ZORV_ButtonParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor(std::uint16_t readOnlyMask);
};

}  // namespace Corvelin::MotionControl::Devices::Features
