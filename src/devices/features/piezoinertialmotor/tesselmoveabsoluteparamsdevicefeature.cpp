/*
 * Describes a record with one position as a single setting and passes it to the base class, so
 * that the general move-absolute parameters can be read and written through this sub-message.
 */
#include "devices/features/piezoinertialmotor/tesselmoveabsoluteparamsdevicefeature.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

ParameterFeatureDescriptor TesselMoveAbsoluteParamsDeviceFeature::Descriptor() {
    // Device units have no unit name of their own.
    constexpr ZORV_Unit deviceUnits = 20;
    ParameterFeatureDescriptor descriptor =
        SubmessageDescriptor(0x34, "SUBMSG_PZMOT_GET_TESSELMOVEABSOLUTEPARAMS", ZORV_NotificationId_PiezoInertialMotorTesselMoveAbsoluteParamsChanged);
    // The trigger lines use the same root, so the leaf carries its own subgroup to stay distinct:
    // io.triggerInput.moveAbsolute stands beside io.io1.mode.
    descriptor.rootName = Settings::CommonNames::Group_Io;
    descriptor.rootDisplayName = Settings::CommonDisplayNames::Group_Io;
    // Both limits lie inside the signed 32-bit field, which ends at 2147483647, so a value within
    // the range fits without overflow.
    descriptor.settings = {
        {SettingDefinition::Integer(0, "triggerInput.moveAbsolute", "Trigger Input|Absolute Move Position")
             .WithUnits(1, deviceUnits)
             .WithRange(-2000000000, 2000000000),
         RecordField::Of<std::int32_t>(offsetof(ZORV_MoveAbsoluteParams, position))},
    };
    return descriptor;
}

TesselMoveAbsoluteParamsDeviceFeature::TesselMoveAbsoluteParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
