/*
 * Builds the features of one inertial motor channel and connects them by pointer. The six moves
 * and the channel's status feature are all handed the address of statusStore, which is built on
 * the caller's item store, so they share one record of the channel's status. A status request goes
 * the other way, from statusRequest to piezoInertialMotorStatus.
 */
#include "devices/products/inertialchanneldevicefeatures.h"

#include <utility>

#include "devices/products/featurewiring.h"
#include "protocol/submessageqelcommand.h"

namespace Corvelin::MotionControl::Devices::Products {

// Makes a new object on each call, so no two features share a command's state. The stage channel's
// constructor calls it too.
std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> InertialChannelDeviceFeatures::NewSubmessageCommand() {
    return std::make_shared<Protocol::Qel::SubmessageQelCommand>();
}

// Members are built in the header's declaration order, whatever the order of this list, so
// statusStore must stay declared ahead of the features given its address, and
// piezoInertialMotorStatus ahead of statusRequest. statusItemStore goes to four members and is
// therefore copied, while unitProvider and triggerModes have one user each and are moved.
InertialChannelDeviceFeatures::InertialChannelDeviceFeatures(
    FirmwareVersion minimum, const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
    std::shared_ptr<IUnitProvider> unitProvider, bool feedbackSettings,
    std::vector<ZORV_PZIM_TesselIoTriggerMode> triggerModes)
    : statusStore(statusItemStore),
      endOfMoveMessages(minimum, NewCommand()),
      identify(minimum, false),
      unitConverter(std::move(unitProvider)),
      persistParams(minimum, {}, NewCommand()),
      conversionFactors(minimum, NewSubmessageCommand()),
      driveOperationsParams(minimum, NewSubmessageCommand()),
      tesselFeedbackSignalParams(minimum, NewSubmessageCommand(), feedbackSettings),
      tesselIoTriggerParams(minimum, NewSubmessageCommand(), std::move(triggerModes)),
      tesselJogParams(minimum, NewSubmessageCommand()),
      tesselMmiParams(minimum, NewSubmessageCommand()),
      tesselMoveAbsoluteParams(minimum, NewSubmessageCommand()),
      tesselMoveRelativeParams(minimum, NewSubmessageCommand()),
      tesselPidParams(minimum, NewSubmessageCommand()),
      tesselTriggerParams(minimum, NewSubmessageCommand()),
      moveAbsolute(minimum, &statusStore, nullptr, NewCommand()),
      moveAbsoluteToProgrammedPosition(minimum, &statusStore, nullptr, NewCommand()),
      moveJog(minimum, &statusStore, nullptr, NewCommand()),
      moveRelative(minimum, &statusStore, nullptr, NewCommand()),
      moveStop(minimum, &statusStore, nullptr, NewCommand()),
      moveVelocity(minimum, &statusStore, nullptr, NewCommand()),
      piezoInertialMotorStatus(minimum, &statusStore, NewCommand()),
      positionCounts(minimum, NewSubmessageCommand()),
      response(minimum, statusItemStore, {}, NewCommand()),
      richResponse(minimum, statusItemStore, {}, NewCommand()),
      statusItems(statusItemStore),
      // A status request asks the channel's status and waits for it, so that
      // it ends with 16 as any other wait once the controller can no longer
      // answer, and reports a status it has actually read.
      statusRequest({&piezoInertialMotorStatus}) {}

}  // namespace Corvelin::MotionControl::Devices::Products
