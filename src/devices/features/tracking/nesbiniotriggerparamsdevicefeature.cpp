/*
 * Builds the table that sets up the trigger I/O feature: its message ids, its notification, and
 * four settings that each map to one 16-bit word of the record. The constructor hands this table
 * to the ParameterFeature base, whose GetParams and SetParams carry out the feature's Get and Set.
 * Nothing is sent or cached here.
 */
#include "devices/features/tracking/nesbiniotriggerparamsdevicefeature.h"

#include <cstddef>
#include <string>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Static because the constructor calls it to make the base's argument, before the object exists,
// so it can't use instance state.
ParameterFeatureDescriptor NesbinIoTriggerParamsDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    namespace Names = Settings::CommonNames;
    namespace Display = Settings::CommonDisplayNames;
    namespace Keys = NesbinIoTriggerParamsSettingsKeys;
    using Record = ZORV_PZ_NesbinIoTriggerParams;
    // The numbers are the codes held in the record, not list positions: they jump from 3 to 10, so
    // "Digital Output" is 10, not 4.
    const DiscreteValues modes{{0, "Disabled"}, {1, "Digital Input"},   {2, "Tracking"},
                               {3, "Home"},     {10, "Digital Output"}, {11, "Tracking Active"}};
    // Codes start at 1; a 0 in the record has no label here.
    const DiscreteValues polarities{{1, "Active High"}, {2, "Active Low"}};
    // One word of a line: "io1.mode", "I/O 1|Mode".
    const auto line = [](std::uint16_t key, const char* io, const char* ioDisplay, const char* name,
                         const char* display, std::size_t offset, const DiscreteValues& values) {
        // The offset is in bytes and the field is taken as 16 bits wide, so a record member of
        // another width needs a different RecordField type.
        return ParameterSetting{
            SettingDefinition::Integer(key, std::string(io) + "." + name, std::string(ioDisplay) + "|" + display)
                .WithDiscreteValues(values),
            RecordField::Of<std::uint16_t>(offset)};
    };
    // Designated initializers must keep the order in which the descriptor declares its fields. The
    // settings run line by line (keys 0, 1, 2, 3), while updateOrder gives 0, 2, 1, 3.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_NESBIN_SET_TESSELTRIGIOCONFIG,
        .requestId = Ids::HCMSG_NESBIN_REQ_TESSELTRIGIOCONFIG,
        .getId = Ids::HCMSG_NESBIN_GET_TESSELTRIGIOCONFIG,
        .getMessageName = "HCMSG_NESBIN_GET_TESSELTRIGIOCONFIG",
        .notificationId = ZORV_NotificationId_NesbinIoTriggerParamsChanged,
        .withChannelWord = false,
        .rootName = Names::Group_Triggers,
        .rootDisplayName = Display::Group_Triggers,
        .settings = {line(Keys::Io1Mode, Names::SubGroup_Io1, Display::SubGroup_Io1, Names::Mode, Display::Mode,
                          offsetof(Record, io1Mode), modes),
                     line(Keys::Io1Polarity, Names::SubGroup_Io1, Display::SubGroup_Io1, Names::Polarity,
                          Display::Polarity, offsetof(Record, io1Polarity), polarities),
                     line(Keys::Io2Mode, Names::SubGroup_Io2, Display::SubGroup_Io2, Names::Mode, Display::Mode,
                          offsetof(Record, io2Mode), modes),
                     line(Keys::Io2Polarity, Names::SubGroup_Io2, Display::SubGroup_Io2, Names::Polarity,
                          Display::Polarity, offsetof(Record, io2Polarity), polarities)},
        .updateOrder = {Keys::Io1Mode, Keys::Io2Mode, Keys::Io1Polarity, Keys::Io2Polarity},
    };
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
