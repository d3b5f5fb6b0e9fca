/*
 * Builds the table for the controller's wheel step and display intensity settings, both published
 * under the device group. It pairs the set, request and get message ids with two 16-bit fields of
 * one record, so both values travel in the same message.
 */
#include "devices/features/tracking/nesbinmmiparamsdevicefeature.h"

#include <cstddef>
#include <string>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Takes nothing from an instance; each call builds a fresh descriptor from constants.
ParameterFeatureDescriptor NesbinMmiParamsDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    namespace Names = Settings::CommonNames;
    namespace Display = Settings::CommonDisplayNames;
    namespace Keys = NesbinMmiParamsSettingsKeys;
    using Record = ZORV_PZ_NesbinMmiParams;
    // The wheel step offers three named codes, 0 to 2, whereas intensity carries a numeric range
    // of 0 to 100. Offsets come from offsetof, so they follow a reordered record, but the 16-bit
    // width is written by hand and must match the member's type. No updateOrder is given, so that
    // field keeps its default.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_NESBIN_SET_TESSELMMIPARAMS,
        .requestId = Ids::HCMSG_NESBIN_REQ_TESSELMMIPARAMS,
        .getId = Ids::HCMSG_NESBIN_GET_TESSELMMIPARAMS,
        .getMessageName = "HCMSG_NESBIN_GET_TESSELMMIPARAMS",
        .notificationId = ZORV_NotificationId_NesbinMmiParamsChanged,
        .withChannelWord = false,
        .rootName = Names::Group_Device,
        .rootDisplayName = Display::Group_Device,
        .settings = {{SettingDefinition::Integer(Keys::WheelStepSize,
                                                 std::string(Names::Controls) + "." + Names::WheelStepSize,
                                                 std::string(Display::Controls) + "|" + Display::WheelStepSize)
                          .WithDiscreteValues({{0, "Slow"}, {1, "Medium"}, {2, "Fast"}}),
                      RecordField::Of<std::uint16_t>(offsetof(Record, wheelStepSize))},
                     {SettingDefinition::Integer(Keys::Intensity, std::string(Names::Display) + "." + Names::Intensity,
                                                 std::string(Display::Display) + "|" + Display::Intensity)
                          .WithRange(0, 100),
                      RecordField::Of<std::uint16_t>(offsetof(Record, intensity))}},
    };
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
