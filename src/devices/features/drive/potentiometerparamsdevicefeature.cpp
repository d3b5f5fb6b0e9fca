/*
 * Describes the knob profile to the generic parameter feature as eight settings, four deflections
 * and four velocities in alternation. Two local helpers give each kind its range, units and field
 * width, and both pass their definition through a third that applies the read-only mask. The
 * constructor feeds the mask into the descriptor and keeps no copy of it.
 */
#include "devices/features/drive/potentiometerparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

using namespace PotentiometerParamsSettingsKeys;

ParameterFeatureDescriptor PotentiometerParamsDeviceFeature::Descriptor(std::uint16_t readOnlyMask) {
    using R = ZORV_PotentiometerParams;
    // The setting's key doubles as its bit number, so renumbering the keys would shift the meaning
    // of every mask. With mask 5 (binary 101), keys 0 and 2 are read-only, which are Deflection0
    // and Deflection1. The keys end at 7, well inside the 16 bits.
    const auto readOnly = [readOnlyMask](SettingDefinition definition) {
        definition.readOnly = ((readOnlyMask >> definition.key) & 1U) != 0;
        return definition;
    };
    // The offset must be that of an unsigned 16-bit member, as the field type is fixed here.
    const auto deflection = [&](std::uint16_t key, const char* name, const char* displayName, std::size_t offset) {
        return ParameterSetting{readOnly(SettingDefinition::Integer(key, name, displayName).WithRange(0, 127)),
                                RecordField::Of<std::uint16_t>(offset)};
    };
    // The velocity fields are signed, and the range is all that 32 bits can hold, so the range
    // check turns away no value the field could store.
    const auto velocity = [&](std::uint16_t key, const char* name, const char* displayName, std::size_t offset) {
        return ParameterSetting{readOnly(SettingDefinition::Integer(key, name, displayName)
                                             .WithUnits(Converters::ConversionMeasure::Velocity,
                                                        Converters::ConverterUnit::Millimetres)
                                             .WithRange(-2147483648LL, 2147483647LL)),
                                RecordField::Of<std::int32_t>(offset)};
    };
    // Every field is located with offsetof, so the order of this list need not follow the record's
    // layout.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_POTPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_POTPARAMS,
        .getId = Ids::HCMSG_MOT_GET_POTPARAMS,
        .getMessageName = "HCMSG_MOT_GET_POTPARAMS",
        .notificationId = ZORV_NotificationId_PotentiometerParamsChanged,
        .rootName = "knob",
        .rootDisplayName = "Knob",
        .settings =
            {
                deflection(Deflection0, "knobDeflection0", "Deflection before motion", offsetof(R, knobDeflection0)),
                velocity(Velocity1, "knobVelocity1", "Start velocity", offsetof(R, knobVelocity1)),
                deflection(Deflection1, "knobDeflection1", "Deflection position 1", offsetof(R, knobDeflection1)),
                velocity(Velocity2, "knobVelocity2", "Velocity beyond position 1", offsetof(R, knobVelocity2)),
                deflection(Deflection2, "knobDeflection2", "Deflection position 2", offsetof(R, knobDeflection2)),
                velocity(Velocity3, "knobVelocity3", "Velocity beyond position 2", offsetof(R, knobVelocity3)),
                deflection(Deflection3, "knobDeflection3", "Deflection position 3", offsetof(R, knobDeflection3)),
                velocity(Velocity4, "knobVelocity4", "Velocity beyond position 3", offsetof(R, knobVelocity4)),
            },
    };
}

// The mask takes effect only through the descriptor, so it is fixed for the life of the feature.
PotentiometerParamsDeviceFeature::PotentiometerParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
    std::uint16_t readOnlyMask)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor(readOnlyMask)) {}

}  // namespace Corvelin::MotionControl::Devices::Features
