/*
 * Sets up a channel value feature for the output voltage: the ChannelValueDeviceFeature base does
 * the work, and this code only supplies its message ids and notification.
 */
#include "devices/features/piezo/outputvoltagedevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The order matters: set, request, get, then the notification. It runs while the base's arguments
// are being built, so it must not rely on any state of the object.
ChannelValueDeviceFeature::Messages OutputVoltageDeviceFeature::OutputVoltageMessages() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    return {Ids::HCMSG_PZ_SET_OUTPUTVOLTS, Ids::HCMSG_PZ_REQ_OUTPUTVOLTS, Ids::HCMSG_PZ_GET_OUTPUTVOLTS,
            ZORV_NotificationId_OutputVoltageChanged};
}

OutputVoltageDeviceFeature::OutputVoltageDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ChannelValueDeviceFeature(std::move(requiredFirmwareVersion), OutputVoltageMessages(), std::move(command)) {}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
