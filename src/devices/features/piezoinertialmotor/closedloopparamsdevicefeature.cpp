/*
 * Describes the closed-loop control record as five settings spread over two groups: velocity and
 * acceleration under the move, and three terms under the position loop. Descriptor builds the
 * group prefixes first, uses a small helper for the three terms that differ only in key, name and
 * offset, and lists everything in key order. The constructor passes the table to the base class.
 */
#include "devices/features/piezoinertialmotor/closedloopparamsdevicefeature.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/features/framework/commonsettingnames.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace {

constexpr std::uint16_t ClosedLoopSubmessageId = 0x39;
constexpr std::int64_t ClosedLoopMaxVelocityLimit = 20000000;
// The terms are stored in 32-bit fields, yet their range ends at 32767, so the field width says
// nothing about the permitted values.
constexpr std::int64_t ClosedLoopTermLimit = 32767;
constexpr std::int64_t ClosedLoopAccelerationLimit = 1000000000;

}  // namespace

// No root name is set here, unlike in the features with one group, because the settings lie in two
// groups. Each name therefore carries its full path.
ParameterFeatureDescriptor ClosedLoopParamsDeviceFeature::Descriptor() {
    using R = ZORV_PZIM_ClosedLoopParams;
    using Converters::ConversionMeasure;
    using Converters::ConverterUnit;
    namespace Names = Settings::CommonNames;
    namespace Display = Settings::CommonDisplayNames;
    ParameterFeatureDescriptor descriptor =
        SubmessageDescriptor(ClosedLoopSubmessageId, "Get_PZMOT_ClosedParams",
                             ZORV_NotificationId_PiezoInertialMotorClosedLoopParamsChanged);
    // Two groups: the move's limits and the position loop's terms.
    const std::string move = Names::Group_Move;
    // Setting names are joined with a dot and display names with a bar, so the two prefixes are
    // kept apart.
    const std::string moveDisplay = Display::Group_Move;
    // Gives controlLoops.position, to which the helper adds a dot and the term's name. The first
    // part is turned into a std::string so that + joins text.
    const std::string loop = std::string(Names::Group_ControlLoops) + "." + Names::SubGroup_Position;
    const std::string loopDisplay = std::string(Display::Group_ControlLoops) + "|" + Display::SubGroup_Position;
    // Captures the prefixes by reference, which holds because the helper is used only inside this
    // function. The offset is passed in, since offsetof needs the member's name at the call.
    const auto term = [&](std::uint16_t key, const char* name, const char* displayName, std::size_t offset) {
        return ParameterSetting{
            SettingDefinition::Integer(key, loop + "." + name, loopDisplay + "|" + displayName)
                .WithUnits(ConversionMeasure::RescaledProportion, ConverterUnit::Unspecified)
                .WithRange(0, ClosedLoopTermLimit),
            RecordField::Of<std::uint32_t>(offset)};
    };
    // Keys run from 0 to 4. Acceleration has key 4 but sits in the move group with key 0, so the
    // group cannot be told from the key.
    descriptor.settings = {
        {SettingDefinition::Integer(0, move + "." + Names::MaxVelocity, moveDisplay + "|" + Display::MaxVelocity)
             .WithUnits(ConversionMeasure::Velocity, ConverterUnit::EncoderCountsPerCycle)
             .WithRange(0, ClosedLoopMaxVelocityLimit),
         RecordField::Of<std::uint32_t>(offsetof(R, maxVelocity))},
        term(1, Names::Proportional, Display::Proportional, offsetof(R, proportional)),
        term(2, Names::Integral, Display::Integral, offsetof(R, integral)),
        term(3, Names::Derivative, Display::Derivative, offsetof(R, derivative)),
        {SettingDefinition::Integer(4, move + "." + Names::Acceleration, moveDisplay + "|" + Display::Acceleration)
             .WithUnits(ConversionMeasure::Acceleration, ConverterUnit::EncoderCountsPerCyclePerCycle)
             .WithRange(0, ClosedLoopAccelerationLimit),
         RecordField::Of<std::uint32_t>(offsetof(R, acceleration))},
    };
    return descriptor;
}

ClosedLoopParamsDeviceFeature::ClosedLoopParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
