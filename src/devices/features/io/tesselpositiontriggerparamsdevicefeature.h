#pragma once

#include <chrono>
#include <memory>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/io/itesselpositiontriggerparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and writes the position-trigger output of a compact single-channel
// controller: eight settings under "triggerOut." (notification 20). Keys 6
// and 7 run against the record order: numberOfCycles is the later field.
class TesselPositionTriggerParamsDeviceFeature
    : public ParameterFeature<ZORV_TesselPositionTriggerParams, ITesselPositionTriggerParamsDeviceFeature> {
public:
    TesselPositionTriggerParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                             std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetTesselPositionTriggerParams(ZORV_TesselPositionTriggerParams* params,
                                              std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetTesselPositionTriggerParams(const ZORV_TesselPositionTriggerParams& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
