#pragma once

#include <chrono>
#include <memory>

#include "devices/features/piezoinertialmotor/itesseljogparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The jog of one compact channel (sub-message 0x2D, notification 84) with
// the settings jog.mode, jog.forwardSize, jog.reverseSize, jog.stepRate (each
// 1 to 2000) and jog.stepAcceleration (1 to 100000).
class TesselJogParamsDeviceFeature : public SubmessageParameterFeature<ZORV_PZIM_TesselJogParams, ITesselJogParamsDeviceFeature> {
public:
    TesselJogParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
          std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~TesselJogParamsDeviceFeature() override = default;

    ResultCode GetTesselJogParams(ZORV_PZIM_TesselJogParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetTesselJogParams(const ZORV_PZIM_TesselJogParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
