/*
 * Describes the gain record to the parameter engine: its messages, its notification and the one
 * field offered as a setting. The descriptor is built afresh on each call and holds no link to a
 * particular feature object.
 */
#include "devices/features/tracking/orbisensegainparamsdevicefeature.h"

#include <cstddef>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

ParameterFeatureDescriptor OrbisenseGainParamsDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    namespace Names = Settings::CommonNames;
    namespace Display = Settings::CommonDisplayNames;
    using Record = ZORV_PZ_OrbisenseGainParams;
    // The field is located with offsetof, so it follows loopGain if the struct's members move, but
    // the signed 16-bit type given here must be kept in step by hand. The upper limit of 10000
    // fits that type, which ends at 32767.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_PZ_SET_OBGAINPARAMS,
        .requestId = Ids::HCMSG_PZ_REQ_OBGAINPARAMS,
        .getId = Ids::HCMSG_PZ_GET_OBGAINPARAMS,
        .getMessageName = "HCMSG_PZ_GET_OBGAINPARAMS",
        .notificationId = ZORV_NotificationId_OrbisenseGainParamsChanged,
        .withChannelWord = false,
        .rootName = Names::Group_Misc,
        .rootDisplayName = Display::Group_Misc,
        .settings = {{SettingDefinition::Integer(OrbisenseGainParamsSettingsKeys::LoopGain, Names::LoopGain,
                                                 Display::LoopGain)
                          .WithRange(100, 10000),
                      RecordField::Of<std::int16_t>(offsetof(Record, loopGain))}},
        // The mode word has no setting, yet its change re-announces the gain.
        .updateAllSettingsOnChange = true,
    };
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
