#pragma once

#include <chrono>
#include <memory>

#include "devices/features/piezoinertialmotor/itesselmmiparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The panel of one channel (sub-message 0x15, notification 19) with the
// settings deviceControls.joystickMode, .directionSense, .maxStepRate (1 to
// 2000), deviceDisplay.brightness (0 to 100), deviceControls.presetPos1 and
// .presetPos2. The eight trailing bytes have no setting and go back as held.
class TesselMmiParamsDeviceFeature : public SubmessageParameterFeature<ZORV_PZIM_TesselMmiParams, ITesselMmiParamsDeviceFeature> {
public:
    TesselMmiParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
          std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~TesselMmiParamsDeviceFeature() override = default;

    ResultCode GetTesselMmiParams(ZORV_PZIM_TesselMmiParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetTesselMmiParams(const ZORV_PZIM_TesselMmiParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
