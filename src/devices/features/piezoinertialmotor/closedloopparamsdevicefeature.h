#pragma once

#include <chrono>
#include <memory>

#include "devices/features/piezoinertialmotor/iclosedloopparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The closed-loop control parameters of one channel (sub-message 0x39),
// with the settings move.maxVelocity (0 to 20000000), the position loop's
// controlLoops.position.proportional, .integral and .derivative (0 to
// 32767) and move.acceleration (0 to 1000000000). Only writes through the
// settings are held to the ranges.
class ClosedLoopParamsDeviceFeature
    : public SubmessageParameterFeature<ZORV_PZIM_ClosedLoopParams,
                                        IClosedLoopParamsDeviceFeature> {
public:
    ClosedLoopParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                  std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~ClosedLoopParamsDeviceFeature() override = default;

    ResultCode GetClosedLoopParams(ZORV_PZIM_ClosedLoopParams* params,
                                   std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetClosedLoopParams(const ZORV_PZIM_ClosedLoopParams& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
