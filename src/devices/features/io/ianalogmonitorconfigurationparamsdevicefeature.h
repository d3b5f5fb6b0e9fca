#pragma once

#include <chrono>

#include "zorv_qv_native_io.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The analog monitor outputs of a rack main unit, one record per monitor.
//
// Called on application threads; Get may block up to its wait, Set only
// while the command writes. Pointers are used during the call only.
class IAnalogMonitorConfigurationParamsDeviceFeature {
public:
    virtual ~IAnalogMonitorConfigurationParamsDeviceFeature() = default;

    // 12 for a monitor above the monitor count (nothing sent). With a record
    // and no wait, the monitor's cached record (12 while none was received);
    // otherwise asks the controller for the monitor and waits up to `wait`.
    virtual ResultCode GetAnalogMonitorConfigurationParams(ZORV_AnalogMonitorNumber monitor, ZORV_AnalogMonitorConfigurationParams* params, std::chrono::milliseconds wait) = 0;
    // 12 for a monitor above the count (nothing sent); otherwise writes the
    // record for the monitor and caches it without awaiting an answer.
    virtual ResultCode SetAnalogMonitorConfigurationParams(ZORV_AnalogMonitorNumber monitor, const ZORV_AnalogMonitorConfigurationParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetAnalogMonitorConfigurationParamsDeviceFeature = IGetFeature<IAnalogMonitorConfigurationParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
