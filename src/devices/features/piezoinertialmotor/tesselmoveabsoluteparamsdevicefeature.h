#pragma once

#include <chrono>
#include <memory>

#include "devices/features/motion/imoveabsoluteparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The position a trigger input's absolute move goes to (sub-message 0x34,
// notification 87), as the general move-absolute parameters, with the
// setting io.triggerInput.moveAbsolute (-2000000000 to 2000000000).
class TesselMoveAbsoluteParamsDeviceFeature : public SubmessageParameterFeature<ZORV_MoveAbsoluteParams, IMoveAbsoluteParamsDeviceFeature> {
public:
    TesselMoveAbsoluteParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
          std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~TesselMoveAbsoluteParamsDeviceFeature() override = default;

    ResultCode GetMoveAbsoluteParams(ZORV_MoveAbsoluteParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetMoveAbsoluteParams(const ZORV_MoveAbsoluteParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
