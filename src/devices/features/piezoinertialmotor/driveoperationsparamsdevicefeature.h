#pragma once

#include <chrono>
#include <memory>

#include "devices/features/piezoinertialmotor/idriveoperationsparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The drive operation parameters of one channel (sub-message 0x07), with the
// settings drive.maximumVoltage (85 to 125 V), drive.stepRate (1 to 2000)
// and drive.stepAcceleration (1 to 100000). Only writes through the settings
// are held to the ranges.
class DriveOperationsParamsDeviceFeature
    : public SubmessageParameterFeature<ZORV_PZIM_DriveOperationsParams, IDriveOperationsParamsDeviceFeature> {
public:
    DriveOperationsParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                       std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~DriveOperationsParamsDeviceFeature() override = default;

    ResultCode GetDriveOperationsParams(ZORV_PZIM_DriveOperationsParams* params,
                                        std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetDriveOperationsParams(const ZORV_PZIM_DriveOperationsParams& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
