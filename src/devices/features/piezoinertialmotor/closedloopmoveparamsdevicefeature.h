/*
 * Declares the feature for one channel's preset closed-loop position. Its typed calls forward to
 * the base template, and Descriptor supplies the table through which the same record is seen as a
 * setting.
 */
#pragma once

#include <chrono>
#include <memory>

#include "devices/features/piezoinertialmotor/iclosedloopmoveparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The preset closed-loop position of one channel (sub-message 0x47), with
// the setting move.presetClosedLoopPosition (-1000000 to 1000000).
class ClosedLoopMoveParamsDeviceFeature
    : public SubmessageParameterFeature<ZORV_PZIM_ClosedLoopMoveParams,
                                        IClosedLoopMoveParamsDeviceFeature> {
public:
    ClosedLoopMoveParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                      std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~ClosedLoopMoveParamsDeviceFeature() override = default;

    // The caller provides the record that params points to. The pointer goes on to the base
    // without being looked at here.
    ResultCode GetClosedLoopMoveParams(ZORV_PZIM_ClosedLoopMoveParams* params,
                                       std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    // No range is applied in this method, because the limits belong to the setting in Descriptor.
    ResultCode SetClosedLoopMoveParams(const ZORV_PZIM_ClosedLoopMoveParams& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
