/*
 * Describes a one-byte value to the parameter engine: the messages that set, request and report
 * it, the notification that announces it, and its form as a setting. The value travels in the
 * message header and not in a data part, which the headerValue entry selects. Nothing is stored
 * here; the descriptor is built afresh on each call.
 */
#include "devices/features/tracking/orbisensefeedbacksourcedevicefeature.h"

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

ParameterFeatureDescriptor OrbisenseFeedbackSourceDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    namespace Names = Settings::CommonNames;
    namespace Display = Settings::CommonDisplayNames;
    // The record is a single byte, so the field sits at offset 0 with an 8-bit type; a wider type
    // would reach past it. A new source needs its own entry among the discrete values to be
    // offered.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_PZ_SET_OBFEEDBACKSRC,
        .requestId = Ids::HCMSG_PZ_REQ_OBFEEDBACKSRC,
        .getId = Ids::HCMSG_PZ_GET_OBFEEDBACKSRC,
        .getMessageName = "HCMSG_PZ_GET_OBFEEDBACKSRC",
        .notificationId = ZORV_NotificationId_OrbisenseFeedbackSourceChanged,
        .withChannelWord = false,
        .rootName = Names::Group_InputSignal,
        .rootDisplayName = Display::Group_InputSignal,
        .settings = {{SettingDefinition::Integer(OrbisenseFeedbackSourceSettingsKeys::SignalSource, Names::SignalSource,
                                                 Display::SignalSource)
                          .WithDiscreteValues(
                              {{ZORV_PZ_OrbisenseFeedbackSource_TiaInput, "TIA Input"},
                               {ZORV_PZ_OrbisenseFeedbackSource_ExternalInput1V, "External Input 1V"},
                               {ZORV_PZ_OrbisenseFeedbackSource_ExternalInput2V, "External Input 2V"},
                               {ZORV_PZ_OrbisenseFeedbackSource_ExternalInput5V, "External Input 5V"},
                               {ZORV_PZ_OrbisenseFeedbackSource_ExternalInput10V, "External Input 10V"}}),
                      RecordField::Of<std::uint8_t>(0)}},
        .headerValue = HeaderValueForm{.parameterByte = 1},
    };
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
