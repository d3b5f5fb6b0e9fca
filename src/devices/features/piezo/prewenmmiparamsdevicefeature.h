#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "zorv_qv_native_piezo.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/piezo/iprewenmmiparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The front-panel parameters of the compact strain-gauge piezo controller
// (notification PrewenMmiParamsChanged, 62): the twelve fields as settings
// under "joystick" (keys 0 to 8) and "display" (9 to 11), in the record's
// order. A change updates the display settings first (brightness, dim
// level, timeout), then direction sense, gear, mode, the step sizes and the
// presets. The 8 reserved bytes are the controller's: no setting shows them
// and a setting write sends them back as cached.
class PrewenMmiParamsDeviceFeature : public ParameterFeature<ZORV_PZ_PrewenMmiParams, IPrewenMmiParamsDeviceFeature> {
public:
    PrewenMmiParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                 std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetPrewenMmiParams(ZORV_PZ_PrewenMmiParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetPrewenMmiParams(const ZORV_PZ_PrewenMmiParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
