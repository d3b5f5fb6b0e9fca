/*
 * Describes the position-trigger output as a table of eight settings over
 * ZORV_TesselPositionTriggerParams. The forward and reverse directions each have a start position,
 * an interval and a pulse count; a cycle count and a pulse width apply to the whole. Local helpers
 * fix the field type and range for each kind of value, and the constructor hands the table to the
 * generic parameter feature.
 */
#include "devices/features/io/tesselpositiontriggerparamsdevicefeature.h"

#include <cstddef>
#include <string>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
namespace Names = Settings::CommonNames;
namespace DisplayNames = Settings::CommonDisplayNames;

namespace {

using PosTrig = ZORV_TesselPositionTriggerParams;

// Largest signed 32-bit value. As a limit for the unsigned fields below it leaves their upper half
// unused, so the values also fit a signed 32-bit integer.
constexpr std::int64_t Int32Max = 2147483647;

// A start position is signed and gets no range here beyond what MotionSettings::Distance sets up.
ParameterSetting StartPosition(std::uint16_t key, const char* leaf, const char* displayLeaf, std::size_t offset) {
    return {MotionSettings::Distance(key, leaf, displayLeaf), RecordField::Of<std::int32_t>(offset)};
}

// An interval is a distance too, but its field is unsigned. The lower limit of 0 matters because a
// negative number would turn into a huge one there: -1 would become 4294967295.
ParameterSetting Interval(std::uint16_t key, const char* leaf, const char* displayLeaf, std::size_t offset) {
    return {MotionSettings::Distance(key, leaf, displayLeaf).WithRange(0, Int32Max),
            RecordField::Of<std::uint32_t>(offset)};
}

// A plain number without a unit, used for pulses and for cycles.
ParameterSetting Count(std::uint16_t key, const char* leaf, const char* displayLeaf, std::size_t offset) {
    return {SettingDefinition::Integer(key, leaf, displayLeaf).WithRange(0, Int32Max),
            RecordField::Of<std::uint32_t>(offset)};
}

}  // namespace

// Leaf names are passed without their group, which rootName supplies. Each entry finds its field
// through offsetof, so the order of the list need not follow the record. The forward and reverse
// entries differ only in names and fields, which makes a copied offset easy to overlook when
// editing. Pulse width runs from 1 to 1000000 microseconds, that is up to one second, and unlike
// the intervals and counts it may not be 0.
ParameterFeatureDescriptor TesselPositionTriggerParamsDeviceFeature::Descriptor() {
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_TESSELPOSTRIGPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_TESSELPOSTRIGPARAMS,
        .getId = Ids::HCMSG_MOT_GET_TESSELPOSTRIGPARAMS,
        .getMessageName = "HCMSG_MOT_GET_TESSELPOSTRIGPARAMS",
        .notificationId = ZORV_NotificationId_TesselPositionTriggerParamsChanged,
        .rootName = Names::Group_TriggerOut,
        .rootDisplayName = DisplayNames::Group_TriggerOut,
        .settings =
            {
                StartPosition(0, Names::TriggerOutForwardStartPosition,
                              DisplayNames::TriggerOutForwardStartPosition, offsetof(PosTrig, forwardStartPosition)),
                Interval(1, Names::TriggerOutForwardInterval, DisplayNames::TriggerOutForwardInterval,
                         offsetof(PosTrig, forwardInterval)),
                Count(2, Names::TriggerOutForwardNumberOfPulses, DisplayNames::TriggerOutForwardNumberOfPulses,
                      offsetof(PosTrig, forwardNumberOfPulses)),
                StartPosition(3, Names::TriggerOutReverseStartPosition,
                              DisplayNames::TriggerOutReverseStartPosition, offsetof(PosTrig, reverseStartPosition)),
                Interval(4, Names::TriggerOutReverseInterval, DisplayNames::TriggerOutReverseInterval,
                         offsetof(PosTrig, reverseInterval)),
                Count(5, Names::TriggerOutReverseNumberOfPulses, DisplayNames::TriggerOutReverseNumberOfPulses,
                      offsetof(PosTrig, reverseNumberOfPulses)),
                Count(6, Names::TriggerOutNumberOfCycles, DisplayNames::TriggerOutNumberOfCycles,
                      offsetof(PosTrig, numberOfCycles)),
                {SettingDefinition::Integer(7, Names::TriggerOutPulseWidth, DisplayNames::TriggerOutPulseWidth)
                     .WithUnits(Converters::ConversionMeasure::Time, Converters::ConverterUnit::Microseconds)
                     .WithRange(1, 1000000),
                 RecordField::Of<std::uint32_t>(offsetof(PosTrig, pulseWidth))},
            },
    };
}

// The table is built afresh for each instance and passed to the base as a temporary.
TesselPositionTriggerParamsDeviceFeature::TesselPositionTriggerParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
