/*
 * Ties the shared motor status handling to the stepper's message ids, record size and store. An
 * incoming status goes through the base class into the store, after which OnStatusStored answers
 * the controller. GetStepperStatus runs the other way: the base's GetStatus does the work and
 * reads the typed record from the store.
 */
#include "devices/features/framework/stepperstatusdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

// The store goes in twice: the base writes records through it, and store_ keeps the stepper type
// that GetStepperStatus needs for reading.
StepperStatusDeviceFeature::StepperStatusDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                       IStepperStatusStore* store,
                                                       IYesFlashProgrammingDeviceFeature* yesFlashProgramming,
                                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                                       ICalibrationDeviceFeature* calibration)
    : MotorStatusDeviceFeature(requiredFirmwareVersion, CommandIds::HCMSG_MOT_GET_STATUSUPDATE,
                               CommandIds::HCMSG_MOT_REQ_STATUSUPDATE, store,
                               sizeof(ZORV_StepperStatus), std::move(command), calibration),
      store_(store),
      yesFlashProgramming_(yesFlashProgramming) {}

ResultCode StepperStatusDeviceFeature::GetStepperStatus(ZORV_StepperStatus* status, std::chrono::milliseconds wait) {
    return GetStatus(status, wait, store_, &IStepperStatusStore::GetStepperStatus);
}

void StepperStatusDeviceFeature::OnStatusStored() {
    if (yesFlashProgramming_ == nullptr) {
        return;
    }
    const ResultCode sent = yesFlashProgramming_->SendYesFlashProgramming();
    // After a reconnect every status's reply is refused alike until a
    // request has asked the controller who it is: told once, not at every
    // status, until a reply goes out or fails otherwise.
    if (sent != ResultCode::TransportClosed) {
        // For replies that end closed, closed, success, closed, the first and the last are logged:
        // the second finds the flag set, the third clears it. The exchange tests and sets in one
        // step, so two threads cannot both log the same run.
        closedTold_ = false;
    } else if (closedTold_.exchange(true)) {
        return;
    }
    LogIfFailed(sent, Logging::LogCategory::Communication, "Sending the flash-programming reply");
}

}  // namespace Corvelin::MotionControl::Devices::Features
