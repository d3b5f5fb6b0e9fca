/*
 * Gives typed access to a channel's open-loop move record: the get and set calls forward to the
 * shared parameter base, which works from the description that Descriptor returns.
 */
#pragma once

#include <chrono>
#include <memory>

#include "devices/features/piezoinertialmotor/iopenloopmoveparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The preset open-loop position of one stage channel (sub-message 0x46,
// notification 72) with the setting move.presetOpenLoopPosition (-10000000
// to 10000000).
class OpenLoopMoveParamsDeviceFeature : public SubmessageParameterFeature<ZORV_PZIM_OpenLoopMoveParams, IOpenLoopMoveParamsDeviceFeature> {
public:
    OpenLoopMoveParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
          std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~OpenLoopMoveParamsDeviceFeature() override = default;

    ResultCode GetPiezoInertialMotorOpenLoopMoveParams(ZORV_PZIM_OpenLoopMoveParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    // The record is forwarded with no check in this class; the range given in Descriptor belongs
    // to the setting.
    ResultCode SetPiezoInertialMotorOpenLoopMoveParams(const ZORV_PZIM_OpenLoopMoveParams& params) override { return SetParams(params); }

    // Static, since the constructor calls it to build the base's argument before the object
    // exists.
    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
