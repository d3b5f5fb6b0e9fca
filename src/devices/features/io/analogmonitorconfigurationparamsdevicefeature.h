#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/io/ianalogmonitorconfigurationparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The analog monitor outputs of a rack main unit, one record per monitor
// with the 16-bit monitor number before it and no channel word (settings
// "io1.monitor.*" and "io2.monitor.*" at keys 0 and 10, notification 0 with
// the monitor). Monitors above the count are refused with 12, the whole
// number compared; a reply for any monitor is cached and announced.
class AnalogMonitorConfigurationParamsDeviceFeature
    : public ParameterFeature<ZORV_AnalogMonitorConfigurationParams, IAnalogMonitorConfigurationParamsDeviceFeature> {
public:
    AnalogMonitorConfigurationParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::int32_t monitors,
                                                  std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetAnalogMonitorConfigurationParams(ZORV_AnalogMonitorNumber monitor,
                                                   ZORV_AnalogMonitorConfigurationParams* params,
                                                   std::chrono::milliseconds wait) override {
        return GetParams(monitor, params, wait);
    }
    ResultCode SetAnalogMonitorConfigurationParams(ZORV_AnalogMonitorNumber monitor,
                                                   const ZORV_AnalogMonitorConfigurationParams& params) override {
        return SetParams(monitor, params);
    }

    static ParameterFeatureDescriptor Descriptor(std::int32_t monitors);
};

}  // namespace Corvelin::MotionControl::Devices::Features
