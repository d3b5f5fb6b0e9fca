/*
 * Describes the open-loop move record as a request message plus one setting for its preset
 * position, and passes that description to the base class, which does the reading and writing.
 */
#include "devices/features/piezoinertialmotor/openloopmoveparamsdevicefeature.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

ParameterFeatureDescriptor OpenLoopMoveParamsDeviceFeature::Descriptor() {
    // The same unit number as the open-loop fields of the jog settings.
    constexpr ZORV_Unit deviceUnits = 20;
    ParameterFeatureDescriptor descriptor = SubmessageDescriptor(
        0x46, "Get_PZMOT_OpenMoveParams", ZORV_NotificationId_PiezoInertialMotorOpenLoopMoveParamsChanged);
    descriptor.rootName = Settings::CommonNames::Group_Move;
    descriptor.rootDisplayName = Settings::CommonDisplayNames::Group_Move;
    // The field is read as signed because the range goes below zero: read unsigned, as the jog
    // fields are, -5 would show as 4294967291 and fall outside the range.
    descriptor.settings = {
        {SettingDefinition::Integer(0, "presetOpenLoopPosition", "Preset Open Loop Position")
             .WithUnits(1, deviceUnits)
             .WithRange(-10000000, 10000000),
         RecordField::Of<std::int32_t>(offsetof(ZORV_PZIM_OpenLoopMoveParams, presetOpenLoopPosition))},
    };
    return descriptor;
}

OpenLoopMoveParamsDeviceFeature::OpenLoopMoveParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
