/*
 * Ties the generic parameter feature to the waveform output parameter messages of a piezo channel;
 * the descriptor leaves out the root name and the settings, so the record is reachable through
 * GetOutputWaveformParams but not as a setting.
 */
#include "devices/features/piezo/outputwaveformparamsgetterdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

ParameterFeatureDescriptor OutputWaveformParamsGetterDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    // The set id is the setter's: this feature never sends it.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_PZ_SET_OUTPUTLUTPARAMS,
        .requestId = Ids::HCMSG_PZ_REQ_OUTPUTLUTPARAMS,
        .getId = Ids::HCMSG_PZ_GET_OUTPUTLUTPARAMS,
        .getMessageName = "Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_OUTPUTLUTPARAMS",
        .notificationId = ZORV_NotificationId_OutputWaveformParamsChanged,
    };
}

// Descriptor() is static, so it can be evaluated here before any part of the object exists; the
// class adds no state of its own.
OutputWaveformParamsGetterDeviceFeature::OutputWaveformParamsGetterDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
