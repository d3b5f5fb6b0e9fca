/*
 * Describes two I/O connectors, each with a mode and a polarity, and checks what is sent to them.
 * The list of allowed modes given at construction serves twice: Descriptor() turns it into the
 * texts that the mode settings offer, and a stored copy answers ValidateTriggerMode().
 * CheckBeforeSend() unpacks an outgoing record and puts both modes to that test. An empty list
 * means no restriction in either use, so the two must keep reading it the same way.
 */
#include "devices/features/io/tesseliotriggerparamsdevicefeature.h"

#include <algorithm>
#include <string>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
namespace Names = Settings::CommonNames;
namespace DisplayNames = Settings::CommonDisplayNames;

namespace {

using IoTrig = ZORV_TesselIoTriggerParams;

// The full table of modes with a text. A mode added to the enum needs an entry here, or
// AllowedModeTexts() leaves it out of the settings even when it is allowed.
DiscreteValues ModeTexts() {
    return {{ZORV_TesselIoTriggerMode_Disabled, "Disabled"},
            {ZORV_TesselIoTriggerMode_GeneralPurposeInput, "General Purpose Input"},
            {ZORV_TesselIoTriggerMode_InputTriggersRelativeMove, "Input Triggers Relative Move"},
            {ZORV_TesselIoTriggerMode_InputTriggersAbsoluteMove, "Input Triggers Absolute Move"},
            {ZORV_TesselIoTriggerMode_InputTriggersHomeMove, "Input Triggers Home Move"},
            {ZORV_TesselIoTriggerMode_GeneralPurposeOutput, "General Purpose Output"},
            {ZORV_TesselIoTriggerMode_OutputActiveDuringMotion, "Output Active During Motion"},
            {ZORV_TesselIoTriggerMode_OutputActiveAtMaxVelocity, "Output Active at Max. Velocity"},
            {ZORV_TesselIoTriggerMode_OutputPulsedInForwardDirection, "Output Pulsed in Forward Direction"},
            {ZORV_TesselIoTriggerMode_OutputPulsedInReverseDirection, "Output Pulsed in Reverse Direction"},
            {ZORV_TesselIoTriggerMode_OutputPulsedInBothDirections, "Output Pulsed in Both Directions"}};
}

// Picks the texts of the allowed modes from the full table.
DiscreteValues AllowedModeTexts(const std::vector<ZORV_TesselIoTriggerMode>& allowedModes) {
    DiscreteValues all = ModeTexts();
    // Empty means unrestricted, the same reading as in ValidateTriggerMode().
    if (allowedModes.empty()) {
        return all;
    }
    DiscreteValues allowed;
    for (const ZORV_TesselIoTriggerMode mode : allowedModes) {
        const auto found = all.find(mode);
        // A listed value without a text is skipped, not reported. A list made up only of such
        // values therefore gives an empty result, not the full table.
        if (found != all.end()) {
            allowed.insert(*found);
        }
    }
    return allowed;
}

// The separator is a parameter because setting names join with "." and display names with "|".
std::string Leaf(const char* subGroup, const char* leaf, const char* separator) {
    return std::string(subGroup) + separator + leaf;
}

// Builds one of a connector's two settings; mode selects the leaf name, true for mode and false
// for polarity. Nothing ties the flag to values and offset, so the caller must pass the three in
// agreement. Sub-group Io2 with mode true gives "io2.mode", which needs the mode texts and the
// offset of trigger2Mode.
ParameterSetting Connector(std::uint16_t key, const char* subGroup, const char* displaySubGroup, bool mode,
                           const DiscreteValues& values, std::size_t offset) {
    const char* leaf = mode ? Names::Mode : Names::Polarity;
    const char* displayLeaf = mode ? DisplayNames::Mode : DisplayNames::Polarity;
    return {SettingDefinition::Integer(key, Leaf(subGroup, leaf, "."), Leaf(displaySubGroup, displayLeaf, "|"))
                .WithDiscreteValues(values),
            RecordField::Of<std::uint16_t>(offset)};
}

}  // namespace

// Both connectors share one set of mode texts, so a restriction applies to them alike. The
// polarities are not restricted.
ParameterFeatureDescriptor TesselIoTriggerParamsDeviceFeature::Descriptor(
    const std::vector<ZORV_TesselIoTriggerMode>& allowedModes) {
    const DiscreteValues modes = AllowedModeTexts(allowedModes);
    const DiscreteValues polarities{{ZORV_TesselIoTriggerPolarity_ActiveIsLogicHigh, "Active is Logic High"},
                                    {ZORV_TesselIoTriggerPolarity_ActiveIsLogicLow, "Active is Logic Low"}};
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_TESSELTRIGIOCONFIG,
        .requestId = Ids::HCMSG_MOT_REQ_TESSELTRIGIOCONFIG,
        .getId = Ids::HCMSG_MOT_GET_TESSELTRIGIOCONFIG,
        .getMessageName = "HCMSG_MOT_GET_TESSELTRIGIOCONFIG",
        .notificationId = ZORV_NotificationId_TesselIoTriggerParamsChanged,
        .settings =
            {
                Connector(0, Names::SubGroup_Io1, DisplayNames::SubGroup_Io1, true, modes,
                          offsetof(IoTrig, trigger1Mode)),
                Connector(1, Names::SubGroup_Io1, DisplayNames::SubGroup_Io1, false, polarities,
                          offsetof(IoTrig, trigger1Polarity)),
                Connector(2, Names::SubGroup_Io2, DisplayNames::SubGroup_Io2, true, modes,
                          offsetof(IoTrig, trigger2Mode)),
                Connector(3, Names::SubGroup_Io2, DisplayNames::SubGroup_Io2, false, polarities,
                          offsetof(IoTrig, trigger2Polarity)),
            },
    };
}

// The empty list passed on stands for every mode allowed.
TesselIoTriggerParamsDeviceFeature::TesselIoTriggerParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : TesselIoTriggerParamsDeviceFeature(std::move(requiredFirmwareVersion), std::move(command), {}) {}

// The base is initialized before allowedModes_, so Descriptor() must read the parameter: the
// member does not exist yet. The move into the member comes after that, when the parameter is no
// longer needed.
TesselIoTriggerParamsDeviceFeature::TesselIoTriggerParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
    std::vector<ZORV_TesselIoTriggerMode> allowedModes)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor(allowedModes)),
      allowedModes_(std::move(allowedModes)) {}

// A linear search; a value without a text passes too, provided it is listed.
bool TesselIoTriggerParamsDeviceFeature::ValidateTriggerMode(ZORV_TesselIoTriggerMode mode) const {
    return allowedModes_.empty() || std::find(allowedModes_.begin(), allowedModes_.end(), mode) != allowedModes_.end();
}

// The index goes unnamed because the rule is the same for every record. With only Disabled and
// General Purpose Input allowed, a record with trigger 1 Disabled and trigger 2 General Purpose
// Output is refused, although the first mode is fine. The polarities are not examined here.
ResultCode TesselIoTriggerParamsDeviceFeature::CheckBeforeSend(ParamsIndex, std::span<const std::byte> record) {
    const ZORV_TesselIoTriggerParams params = FromBytes(record);
    return ValidateTriggerMode(params.trigger1Mode) && ValidateTriggerMode(params.trigger2Mode)
               ? ResultCode::Success
               : ResultCode::InvalidArgument;
}

}  // namespace Corvelin::MotionControl::Devices::Features
