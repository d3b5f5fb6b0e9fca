#pragma once

#include <cstdint>
#include <string>

#include "zorv_qv_native_motion.h"
#include "devices/features/stage/iautosetcalibrationdevicefeature.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// A device's stage calibration: a table read from the user's calibration
// file that corrects absolute positions on the way to the controller and
// back.
//
// Threads: the conversions and IsActive run on application threads (moves)
// and on the stream's reader thread (status blocks); they never block on
// files and may run while another thread applies or deactivates the table.
// The other operations run on the thread that opens the device or on
// application threads and may block on the file system.
class ICalibrationDeviceFeature : public IAutoSetCalibrationDeviceFeature {
public:
    ~ICalibrationDeviceFeature() override = default;

    // Reads the file at `path` and makes its table the active one: 12 when
    // it cannot be opened, 22 for fewer than 2 points or a column that
    // decreases, 25 while no stage is set; any failure leaves the feature
    // inactive. Notifies ZORV_NotificationId_CalibrationChanged whatever
    // the result.
    virtual ResultCode ApplyCalibrationFile(const std::string& path) = 0;
    // True while a calibration is active; no side effect.
    virtual bool IsActive() = 0;
    // The controller's position for the application's `value`: 19 before
    // initialisation, 22 without an active calibration. `out` is the
    // caller's and is written only on success.
    virtual ResultCode ToCalibratedValue(std::int32_t value, std::int32_t* out) = 0;
    // The position the application sees for the controller-reported
    // `value`: 19 before initialisation, 22 without an active calibration.
    virtual ResultCode FromCalibratedValue(std::int32_t value, std::int32_t* out) = 0;
    // 2 while active, else 3 when the device's file exists and 1 when not
    // (the folders are created on the way); 5 when the user folder cannot
    // be found, and then `state` is not written.
    virtual ResultCode GetCalibrationState(ZORV_CalibrationState* state) = 0;
    // 19 before initialisation; otherwise applies the device's file as the
    // connect step does (26 without one).
    virtual ResultCode Activate() = 0;
    // 19 before initialisation; otherwise stops using the table (notifying
    // once when it was active) and gives 0.
    virtual ResultCode Deactivate() = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetCalibrationDeviceFeature = IGetFeature<ICalibrationDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
