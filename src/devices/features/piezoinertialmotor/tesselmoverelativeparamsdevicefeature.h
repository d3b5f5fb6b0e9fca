#pragma once

#include <chrono>
#include <memory>

#include "devices/features/motion/imoverelativeparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The step a trigger input's relative move makes (sub-message 0x32,
// notification 88), as the general move-relative parameters, with the
// setting io.triggerInput.moveRelative (-100000000 to 100000000).
class TesselMoveRelativeParamsDeviceFeature : public SubmessageParameterFeature<ZORV_MoveRelativeParams, IMoveRelativeParamsDeviceFeature> {
public:
    TesselMoveRelativeParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
          std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~TesselMoveRelativeParamsDeviceFeature() override = default;

    ResultCode GetMoveRelativeParams(ZORV_MoveRelativeParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetMoveRelativeParams(const ZORV_MoveRelativeParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
