#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "zorv_qv_native_motion.h"
#include "devices/features/stage/icalibrationdevicefeature.h"
#include "devices/features/framework/istepperstatusdevicefeature.h"
#include "devices/features/framework/istepperstatusstore.h"
#include "devices/features/drive/iyesflashprogrammingdevicefeature.h"
#include "devices/features/framework/motorstatusdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// The status of a stepper channel: parses HCMSG_MOT_GET_STATUSUPDATE (pushed
// by the controller or asked for with HCMSG_MOT_REQ_STATUSUPDATE), converts
// the position through an active calibration, hands the record to the
// channel's store and then sends the yes-flash-programming message, which
// the controller expects after every status it has delivered, also after an
// unchanged one. A failed send is logged (Warning); one refused as closed
// (16), as every reply is after a reconnect until a request has asked the
// controller who it is, only once until a reply goes out or fails
// otherwise.
class StepperStatusDeviceFeature : public MotorStatusDeviceFeature, public IStepperStatusDeviceFeature {
public:
    // The store, the yes-flash-programming feature and the calibration may
    // be null; none is owned, and each must outlive the feature.
    StepperStatusDeviceFeature(FirmwareVersion requiredFirmwareVersion, IStepperStatusStore* store,
                               IYesFlashProgrammingDeviceFeature* yesFlashProgramming,
                               std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                               ICalibrationDeviceFeature* calibration);
    ~StepperStatusDeviceFeature() override = default;

    ResultCode GetStepperStatus(ZORV_StepperStatus* status, std::chrono::milliseconds wait) override;

protected:
    void OnStatusStored() override;

private:
    IStepperStatusStore* const store_;
    IYesFlashProgrammingDeviceFeature* const yesFlashProgramming_;
    // A reply refused as closed has been logged since the last one that
    // went out or failed otherwise.
    std::atomic<bool> closedTold_{false};
};

}  // namespace Corvelin::MotionControl::Devices::Features
