/*
 * Declares the feature that reads and writes one channel's abnormal move detection record. The
 * interface's get and set methods forward to GetParams and SetParams of the base template, which
 * is instantiated with the same record type, so no copying or conversion happens in this class.
 */
#pragma once

#include <chrono>
#include <memory>

#include "devices/features/piezoinertialmotor/iabnormalmovedetectionparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// Abnormal move detection of one channel (sub-message 0x43), with the
// setting move.abnormalMoveDetection (0 Disabled, 1 Enabled offered, any
// value's low 16 bits written).
class AbnormalMoveDetectionParamsDeviceFeature
    : public SubmessageParameterFeature<ZORV_PZIM_AbnormalMoveDetectionParams,
                                        IAbnormalMoveDetectionParamsDeviceFeature> {
public:
    AbnormalMoveDetectionParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                             std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~AbnormalMoveDetectionParamsDeviceFeature() override = default;

    // The wait is passed on unchanged, and the base's result code comes back as it is.
    ResultCode GetAbnormalMoveDetectionParams(ZORV_PZIM_AbnormalMoveDetectionParams* params,
                                              std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    // Takes the whole record, and nothing is masked or checked at this level.
    ResultCode SetAbnormalMoveDetectionParams(const ZORV_PZIM_AbnormalMoveDetectionParams& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
