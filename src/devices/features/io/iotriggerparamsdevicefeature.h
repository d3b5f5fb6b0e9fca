#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/io/igetnumberofauxiouserinputs.h"
#include "devices/features/io/igetnumberofioports.h"
#include "devices/features/io/iiotriggerparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// A channel's trigger input and output (settings "triggerIn.*" and
// "triggerOut.*", notification 14). The trigger-in source offers software,
// the I/O ports and the auxiliary user inputs the channel has: the two
// counts are read once, in the constructor; the providers are not kept.
class IoTriggerParamsDeviceFeature : public ParameterFeature<ZORV_IoTriggerParams, IIoTriggerParamsDeviceFeature> {
public:
    IoTriggerParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion, const IGetNumberOfAuxIoUserInputs& inputs,
                                 const IGetNumberOfIoPorts& ports,
                                 std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetIoTriggerParams(ZORV_IoTriggerParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetIoTriggerParams(const ZORV_IoTriggerParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor(std::uint8_t auxIoUserInputs, std::uint8_t ioPorts);
};

}  // namespace Corvelin::MotionControl::Devices::Features
