/*
 * Describes the home position's messages and notification to the parameter engine, which works
 * from this descriptor.
 */
#include "devices/features/tracking/orbisensecirclehomepositionparamsdevicefeature.h"

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The three ids are named one by one, since they cannot be derived from each other; the settings
// are left out and so take their default.
ParameterFeatureDescriptor OrbisenseCircleHomePositionParamsDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    // The request is 0x0610, not the 0x060A the set id would suggest.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_PZ_SET_OBCIRCHOMEPOS,
        .requestId = Ids::HCMSG_PZ_REQ_OBCIRCHOMEPOS,
        .getId = Ids::HCMSG_PZ_GET_OBCIRCHOMEPOS,
        .getMessageName = "HCMSG_PZ_GET_OBCIRCHOMEPOS",
        .notificationId = ZORV_NotificationId_OrbisenseCircleHomePositionParamsChanged,
        .withChannelWord = false,
    };
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
