/*
 * Describes the external trigger parameter record as a table of integer settings, each tied to a
 * record field by its offset. Three small builders make the rows, one for each kind of value:
 * encoder distances, float gains and voltage offsets. The constructor hands the finished
 * descriptor to the base class, and this code adds no read or write logic of its own. A new
 * setting needs an unused key, a matching field type and the builder whose range and units fit.
 */
#include "devices/features/piezoinertialmotor/externaltriggerparamsdevicefeature.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/features/framework/valuetransforms.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace {

constexpr std::uint16_t TriggerParamsSubmessageId = 0x3C;
constexpr std::int64_t TriggerParamsDistanceLimit = 10000000;
constexpr std::int64_t TriggerParamsGainLimit = 32768;
constexpr std::int64_t TriggerParamsOffsetLimit = 10000;
// The offsets' unit has no name.
constexpr ZORV_Unit TriggerParamsOffsetUnit = 19;

}  // namespace

ParameterFeatureDescriptor ExternalTriggerParamsDeviceFeature::Descriptor() {
    using R = ZORV_PZIM_ExternalTriggerParams;
    ParameterFeatureDescriptor descriptor =
        SubmessageDescriptor(TriggerParamsSubmessageId, "Get_PZMOT_ EtmParams",
                             ZORV_NotificationId_PiezoInertialMotorExternalTriggerParamsChanged);
    // Three groups, so the leaves carry their group.
    const auto distance = [](std::uint16_t key, const char* leaf, const char* displayLeaf, std::size_t offset) {
        // The leaf is joined to its group here, so key 0 becomes
        // "triggeredMove.relativeDistanceOnRise". The display name uses a bar instead of a dot
        // between group and leaf.
        return ParameterSetting{
            SettingDefinition::Integer(key, std::string("triggeredMove.") + leaf,
                                       std::string("Triggered Move|") + displayLeaf)
                .WithUnits(Converters::ConversionMeasure::Distance, Converters::ConverterUnit::EncoderCounts)
                .WithRange(-TriggerParamsDistanceLimit, TriggerParamsDistanceLimit),
            RecordField::Of<std::int32_t>(offset)};
    };
    const auto gain = [](std::uint16_t key, const char* group, const char* displayGroup, std::size_t offset) {
        // The field is declared as a 32-bit unsigned integer so that the raw bits of the float
        // reach FloatAsInteger, which does the number conversion. Reading the field without that
        // transform would show the bit pattern as the gain.
        ParameterSetting row{SettingDefinition::Integer(key, std::string(group) + ".gain",
                                                        std::string(displayGroup) + "|Gain")
                                 .WithRange(0, TriggerParamsGainLimit),
                             RecordField::Of<std::uint32_t>(offset), ValueTransforms::FloatAsInteger()};
        // Gains of 1.25 and 1.75 both read as the integer 1, so comparing the converted values
        // would miss a move from one to the other. Comparing as floats catches it.
        row.changeRule = SettingChangeRule::FloatValue;
        return row;
    };
    const auto offsetSetting = [](std::uint16_t key, const char* group, const char* displayGroup,
                                  std::size_t offset) {
        // The unit is passed as a plain number, so the measure is cast to its plain type to go
        // with it, unlike the distance rows, which pass both as enumerators.
        return ParameterSetting{SettingDefinition::Integer(key, std::string(group) + ".offset",
                                                           std::string(displayGroup) + "|Offset")
                                    .WithUnits(static_cast<ZORV_ScaleType>(Converters::ConversionMeasure::Voltage),
                                               TriggerParamsOffsetUnit)
                                    .WithRange(-TriggerParamsOffsetLimit, TriggerParamsOffsetLimit),
                                RecordField::Of<std::int32_t>(offset)};
    };
    // Keys run from 0 to 9 across all three groups, not afresh in each. Each offsetof has to name
    // a field of the type its builder declares, since the offset alone carries no type to check.
    descriptor.settings = {
        distance(0, "relativeDistanceOnRise", "Relative Distance On Rise", offsetof(R, relativeDistanceOnRise)),
        distance(1, "relativeDistanceOnFall", "Relative Distance On Fall", offsetof(R, relativeDistanceOnFall)),
        distance(2, "absolutePosition1OnRise", "Absolute Position 1 On Rise", offsetof(R, absolutePosition1OnRise)),
        distance(3, "absolutePosition1OnFall", "Absolute Position 1 On Fall", offsetof(R, absolutePosition1OnFall)),
        distance(4, "absolutePosition2OnRise", "Absolute Position 2 On Rise", offsetof(R, absolutePosition2OnRise)),
        distance(5, "absolutePosition2OnFall", "Absolute Position 2 On Fall", offsetof(R, absolutePosition2OnFall)),
        gain(6, "analogIn", "Analog In", offsetof(R, analogInGain)),
        offsetSetting(7, "analogIn", "Analog In", offsetof(R, analogInOffset)),
        gain(8, "analogOut", "Analog Out", offsetof(R, analogOutGain)),
        offsetSetting(9, "analogOut", "Analog Out", offsetof(R, analogOutOffset)),
    };
    return descriptor;
}

// Descriptor is static, so it can be called here while the base class is still being built.
ExternalTriggerParamsDeviceFeature::ExternalTriggerParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
