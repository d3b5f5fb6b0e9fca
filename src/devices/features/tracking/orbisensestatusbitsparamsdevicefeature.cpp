/*
 * Describes a read-only status bits record to the shared parameter feature, naming one request,
 * one reply and one notification.
 */
#include "devices/features/tracking/orbisensestatusbitsparamsdevicefeature.h"

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The constructor hands this to the base class. With no settings list, the record is reached only
// as a whole.
ParameterFeatureDescriptor OrbisenseStatusBitsParamsDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    // No set message: the set id stays 0 and nothing calls SetParams.
    return ParameterFeatureDescriptor{
        .requestId = Ids::HCMSG_PZ_REQ_OBSTATUSBITS,
        .getId = Ids::HCMSG_PZ_GET_OBSTATUSBITS,
        .getMessageName = "HCMSG_PZ_GET_OBSTATUSBITS",
        .notificationId = ZORV_NotificationId_OrbisenseStatusBitsParamsChanged,
        .withChannelWord = false,
    };
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
