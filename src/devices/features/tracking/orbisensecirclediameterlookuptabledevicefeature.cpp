/*
 * Describes the lookup table's messages and notification to the parameter engine, which works from
 * this descriptor.
 */
#include "devices/features/tracking/orbisensecirclediameterlookuptabledevicefeature.h"

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

ParameterFeatureDescriptor OrbisenseCircleDiameterLookupTableDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    // Designated initialisers must follow the member order of ParameterFeatureDescriptor; members
    // left out, such as the settings, take their defaults.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_PZ_SET_OBCIRCDIALUT,
        .requestId = Ids::HCMSG_PZ_REQ_OBCIRCDIALUT,
        .getId = Ids::HCMSG_PZ_GET_OBCIRCDIALUT,
        .getMessageName = "HCMSG_PZ_GET_OBCIRCDIALUT",
        .notificationId = ZORV_NotificationId_OrbisenseCircleDiameterLookupTableChanged,
        .withChannelWord = false,
    };
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
