/*
 * Supplies the message ids and notification that set up the generic ParameterFeature for the
 * encoder counter; the request, reply and cache handling comes from that base.
 */
#include "devices/features/io/encodercounterdevicefeature.h"

#include <utility>

#include "zorv_qv_native_io.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

// Static because the constructor calls it while the base is still being initialized, so it must
// not depend on instance state. The designated initializers must keep the descriptor's field
// order.
ParameterFeatureDescriptor EncoderCounterDeviceFeature::Descriptor() {
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_ENCCOUNTER,
        .requestId = Ids::HCMSG_MOT_REQ_ENCCOUNTER,
        .getId = Ids::HCMSG_MOT_GET_ENCCOUNTER,
        .getMessageName = "HCMSG_MOT_GET_ENCCOUNTER",
        .notificationId = ZORV_NotificationId_EncoderCounterChanged,
        .checkReplyChannel = false,
    };
}

EncoderCounterDeviceFeature::EncoderCounterDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
