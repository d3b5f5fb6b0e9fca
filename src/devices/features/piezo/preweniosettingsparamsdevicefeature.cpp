/*
 * Presents one controller record as six named settings and keeps a voltage converter in step with
 * it. Descriptor builds the table that ties each setting key to a 16-bit field of the record and
 * to the message ids for that record, and the constructor hands the table to the ParameterFeature
 * base. After construction the only logic here is AfterStore, which takes the hardware voltage
 * mode out of a stored record and passes it to the converter in tenths of a volt.
 */
#include "devices/features/piezo/preweniosettingsparamsdevicefeature.h"

#include <cstddef>
#include <limits>
#include <string>
#include <utility>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/features/framework/commonsettingnames.h"
#include "logging/logtypes.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace {

// The converter takes tenths of a volt.
constexpr std::uint32_t PrewenTenthsPerVolt = 10;

}  // namespace

// Works in two passes: the first fixes key, names and offset of each setting, the second looks
// settings up by key to add units, ranges and choices. It is static, so the constructor can call
// it while the base is still being initialised.
ParameterFeatureDescriptor PrewenIoSettingsParamsDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    namespace Names = Settings::CommonNames;
    namespace Display = Settings::CommonDisplayNames;
    using Converters::ConversionMeasure;
    using Converters::ConverterUnit;
    using Keys = std::uint16_t;
    namespace K = PrewenIoSettingsSettingsKeys;
    // Each setting here is mapped as an unsigned 16-bit field, so a field of another width or sign
    // would need its own RecordField type.
    const auto field = [](Keys key, std::string name, std::string display, std::size_t offset) {
        return ParameterSetting{SettingDefinition::Integer(key, std::move(name), std::move(display)),
                                RecordField::Of<std::uint16_t>(offset)};
    };
    // The group goes into each name with a dot and into each display text with a bar, since the
    // descriptor below sets no rootName.
    const std::string outputVoltage = std::string(Names::Group_OutputVoltage) + ".";
    const std::string outputVoltageDisplay = std::string(Display::Group_OutputVoltage) + "|";
    const std::string strainGauge = std::string(Names::Group_StrainGauge) + ".";
    const std::string strainGaugeDisplay = std::string(Display::Group_StrainGauge) + "|";

    // Entries must stand in key order, because the lines below use the key as the vector index:
    // settings[3] has to be the hardware voltage mode. Moving an entry without renumbering the
    // keys would put ranges and choices on the wrong setting.
    std::vector<ParameterSetting> settings{
        field(K::MaximumVoltage, outputVoltage + Names::MaximumVoltage, outputVoltageDisplay + Display::MaximumVoltage,
              offsetof(ZORV_PZ_PrewenIoSettingsParams, maximumVoltage)),
        field(K::AnalogInputSource, "inputPort.analogInputSource", "Input Port|Analog Input Source",
              offsetof(ZORV_PZ_PrewenIoSettingsParams, analogInputSource)),
        field(K::FilterCutOffFrequency, std::string("inputPort.") + Names::FilterCutOffFrequency,
              std::string("Input Port|") + Display::FilterCutOffFrequency,
              offsetof(ZORV_PZ_PrewenIoSettingsParams, filterCutOffFrequency)),
        field(K::HardwareVoltageMode, outputVoltage + "hardwareVoltageMode",
              outputVoltageDisplay + "Hardware Voltage Mode",
              offsetof(ZORV_PZ_PrewenIoSettingsParams, hardwareVoltageMode)),
        field(K::ForceCalibration, strainGauge + "forceCalibration", strainGaugeDisplay + "Force Calibration",
              offsetof(ZORV_PZ_PrewenIoSettingsParams, forceCalibration)),
        field(K::DisplayMode, strainGauge + "displayMode", strainGaugeDisplay + "Display Mode",
              offsetof(ZORV_PZ_PrewenIoSettingsParams, displayMode)),
    };
    settings[K::MaximumVoltage].definition.WithUnits(ConversionMeasure{0}, ConverterUnit::Volts).WithRange(0, 150);
    settings[K::AnalogInputSource].definition.WithDiscreteValues(
        {{0, "Disabled"}, {1, "Hub Input A"}, {2, "Hub Input B"}, {3, "External"}});
    settings[K::FilterCutOffFrequency]
        .definition.WithUnits(ConversionMeasure{0}, ConverterUnit::Hertz)
        .WithRange(0, 10000);
    // The choices are the volts themselves rather than an index, which is what lets AfterStore
    // multiply the raw field by ten.
    settings[K::HardwareVoltageMode]
        .definition.WithUnits(ConversionMeasure{0}, ConverterUnit::Volts)
        .WithDiscreteValues({{75, "75 V"}, {150, "150 V"}});
    settings[K::ForceCalibration]
        .definition.WithUnits(ConversionMeasure::Force, ConverterUnit::Newtons)
        .WithRange(0, 6550);
    settings[K::DisplayMode].definition.WithDiscreteValues({{0, "Reads Position"}, {1, "Reads Force"}});

    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_PREWEN_SET_IOSETTINGS,
        .requestId = Ids::HCMSG_PREWEN_REQ_IOSETTINGS,
        .getId = Ids::HCMSG_PREWEN_GET_IOSETTINGS,
        .getMessageName = "Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PREWEN_GET_IOSETTINGS",
        .notificationId = ZORV_NotificationId_PrewenIoSettingsParamsChanged,
        .settings = std::move(settings),
    };
}

PrewenIoSettingsParamsDeviceFeature::PrewenIoSettingsParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, IUpdatePiezoUnitConverterMaxVoltage& converter,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()), converter_(converter) {}

// Takes the mode from the whole record whichever entry was stored, so the index goes unused.
void PrewenIoSettingsParamsDeviceFeature::AfterStore(ParamsIndex, std::span<const std::byte> record) {
    const std::uint16_t mode = FromBytes(record).hardwareVoltageMode;
    // Widened before multiplying: even 65535 gives 655350 intact, so the limit check below sees
    // the true product.
    const std::uint32_t tenths = std::uint32_t{mode} * PrewenTenthsPerVolt;
    if (tenths > std::numeric_limits<std::uint16_t>::max()) {
        // Cut to 16 bits it would scale every conversion to a wrong voltage
        // (6554 would give 0.4 V).
        IgnoreResult(AddTextToLog(Logging::LogLevel::Warning, Logging::LogCategory::Internal,
                                  "The hardware voltage mode " + std::to_string(mode) +
                                      " is too large for the voltage conversion, which is left as it was."),
                     "a log that cannot be written changes nothing");
        return;
    }
    // The check above makes this narrowing lossless: mode 150 goes out as 1500, and 6553, the
    // largest that passes, as 65530.
    IgnoreResult(converter_.UpdateMaxVoltage(static_cast<std::uint16_t>(tenths)),
                 "a mode the converter refuses is still the controller's");
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
