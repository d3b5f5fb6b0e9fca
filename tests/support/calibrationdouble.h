#pragma once

#include <string>

#include "devices/features/stage/icalibrationdevicefeature.h"

namespace Corvelin::MotionControl::Testing {

// Base for calibration doubles that only stand in for the connect step and
// the conversions: the application-facing operations answer 1.
class CalibrationDouble : public Devices::Features::ICalibrationDeviceFeature {
public:
    ResultCode ApplyCalibrationFile(const std::string& /*path*/) override { return ResultCode::FunctionNotSupported; }
    ResultCode GetCalibrationState(ZORV_CalibrationState* /*state*/) override {
        return ResultCode::FunctionNotSupported;
    }
    ResultCode Activate() override { return ResultCode::FunctionNotSupported; }
    ResultCode Deactivate() override { return ResultCode::FunctionNotSupported; }
};

}  // namespace Corvelin::MotionControl::Testing
