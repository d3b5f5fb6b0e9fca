/*
 * Describes the closed-loop move record as a single position setting, counted in encoder counts.
 * Descriptor combines the sub-message details with the group, unit, range and field offset, and
 * the constructor hands the result to the base class.
 */
#include "devices/features/piezoinertialmotor/closedloopmoveparamsdevicefeature.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/features/framework/commonsettingnames.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace {

constexpr std::uint16_t ClosedLoopMoveSubmessageId = 0x47;
// One limit serves both directions, as the range is built from it and its negative. A million
// either way fits a signed 32-bit field.
constexpr std::int64_t ClosedLoopMovePositionLimit = 1000000;

}  // namespace

ParameterFeatureDescriptor ClosedLoopMoveParamsDeviceFeature::Descriptor() {
    using R = ZORV_PZIM_ClosedLoopMoveParams;
    ParameterFeatureDescriptor descriptor =
        SubmessageDescriptor(ClosedLoopMoveSubmessageId, "Get_PZMOT_ClosedMoveParams",
                             ZORV_NotificationId_PiezoInertialMotorClosedLoopMoveParamsChanged);
    // The same group holds settings of other features, such as the maximum velocity.
    descriptor.rootName = Settings::CommonNames::Group_Move;
    descriptor.rootDisplayName = Settings::CommonDisplayNames::Group_Move;
    // The field is read as signed. As an unsigned one, a preset of -1 would show as 4294967295.
    descriptor.settings = {
        {SettingDefinition::Integer(0, "presetClosedLoopPosition", "Preset Closed Loop Position")
             .WithUnits(Converters::ConversionMeasure::Distance, Converters::ConverterUnit::EncoderCounts)
             .WithRange(-ClosedLoopMovePositionLimit, ClosedLoopMovePositionLimit),
         RecordField::Of<std::int32_t>(offsetof(R, presetClosedLoopPosition))},
    };
    return descriptor;
}

ClosedLoopMoveParamsDeviceFeature::ClosedLoopMoveParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
