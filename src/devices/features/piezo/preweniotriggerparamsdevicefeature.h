#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "zorv_qv_native_piezo.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/piezo/ipreweniotriggerparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The trigger and monitor configuration of the compact strain-gauge piezo
// controller (notification PrewenIoTriggerParamsChanged, 61), published as
// nine settings in key order: "io1" and "io2" mode and polarity,
// "strainGauge" lower and upper limit, "monitor" output mode, filter
// cut-off frequency and software value (-3276 to 32767). The smoothing
// samples and the 6 reserved bytes are the controller's: no setting shows
// them and a setting write sends them back as cached. Modes outside the
// list (4 to 9) are sent as they are.
class PrewenIoTriggerParamsDeviceFeature
    : public ParameterFeature<ZORV_PZ_PrewenIoTriggerParams, IPrewenIoTriggerParamsDeviceFeature> {
public:
    PrewenIoTriggerParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetPrewenIoTriggerParams(ZORV_PZ_PrewenIoTriggerParams* params,
                                        std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetPrewenIoTriggerParams(const ZORV_PZ_PrewenIoTriggerParams& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
