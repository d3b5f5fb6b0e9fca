/*
 * Describes a record with one distance as a single setting; the base class takes the description
 * at construction and does the exchange for the header's Get and Set.
 */
#include "devices/features/piezoinertialmotor/tesselmoverelativeparamsdevicefeature.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

ParameterFeatureDescriptor TesselMoveRelativeParamsDeviceFeature::Descriptor() {
    // Device units have no unit name of their own.
    constexpr ZORV_Unit deviceUnits = 20;
    ParameterFeatureDescriptor descriptor =
        SubmessageDescriptor(0x32, "SUBMSG_PZMOT_GET_TESSELMOVERELATIVEPARAMS", ZORV_NotificationId_PiezoInertialMotorTesselMoveRelativeParamsChanged);
    // Root and subgroup are those of the absolute move position, so the last part, moveRelative,
    // is what tells the two settings apart.
    descriptor.rootName = Settings::CommonNames::Group_Io;
    descriptor.rootDisplayName = Settings::CommonDisplayNames::Group_Io;
    // The range is symmetric about 0, so negative steps are admitted as well as positive ones, and
    // 100000000 is well inside the signed 32-bit field.
    descriptor.settings = {
        {SettingDefinition::Integer(0, "triggerInput.moveRelative", "Trigger Input|Relative Move Step")
             .WithUnits(1, deviceUnits)
             .WithRange(-100000000, 100000000),
         RecordField::Of<std::int32_t>(offsetof(ZORV_MoveRelativeParams, distance))},
    };
    return descriptor;
}

TesselMoveRelativeParamsDeviceFeature::TesselMoveRelativeParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
