#pragma once

#include <chrono>
#include <memory>

#include "devices/features/piezoinertialmotor/ijogparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The jog of one stage channel (sub-message 0x44, notification 71) with
// seven jog.* settings. The closed-loop fields are signed in the record but
// their settings show the 32 bits unsigned (-1 reads 4294967295), as the
// controller's tools expect; the ranges apply to setting writes only.
class JogParamsDeviceFeature : public SubmessageParameterFeature<ZORV_PZIM_JogParams, IJogParamsDeviceFeature> {
public:
    JogParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
          std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~JogParamsDeviceFeature() override = default;

    ResultCode GetJogParams(ZORV_PZIM_JogParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetJogParams(const ZORV_PZIM_JogParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
