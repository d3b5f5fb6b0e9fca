/*
 * Describes the tracking circle's record to the parameter engine and keeps the unit converter in
 * step with the circle frequency. Descriptor maps fields of the record to settings by offset; it
 * depends on the absolute-power option, so the constructor passes that flag through when it builds
 * the base. After an update, AfterSettingsUpdated compares the old and new frequency and calls the
 * converter only where needed.
 */
#include "devices/features/tracking/orbisensecircleparamsdevicefeature.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

ParameterFeatureDescriptor OrbisenseCircleParamsDeviceFeature::Descriptor(bool absolutePower) {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    namespace Names = Settings::CommonNames;
    namespace DisplayNames = Settings::CommonDisplayNames;
    namespace Keys = OrbisenseCircleParamsSettingsKeys;
    using R = ZORV_PZ_OrbisenseCircleParams;

    // The numbers are the values held in the record, so without the option the list has a gap at 2
    // and LUT stays 3.
    DiscreteValues diameterModes{{1, "User"}, {3, "LUT"}};
    if (absolutePower) {
        diameterModes.emplace(2, "AbsolutePower");
    }
    std::vector<ParameterSetting> settings{
        {SettingDefinition::Integer(Keys::DiameterMode, Names::DiameterMode, DisplayNames::DiameterMode)
             .WithDiscreteValues(std::move(diameterModes)),
         RecordField::Of<std::uint16_t>(offsetof(R, diameterMode))},
    };
    // Created in this order: the adjustment, frequency, user diameter. The
    // adjustment is written by UpdateParams with or without the option, but
    // is a setting only with it.
    settings.push_back({SettingDefinition::Integer(Keys::AdjustType, Names::Mode, DisplayNames::Mode)
                            .WithDiscreteValues({{1, "LIN"}, {2, "LOG"}, {3, "X2"}, {4, "X3"}}),
                        RecordField::Of<std::uint16_t>(offsetof(R, absolutePowerAdjustType)),
                        {},
                        SettingChangeRule::Bits,
                        absolutePower});
    settings.push_back({SettingDefinition::Integer(Keys::Frequency, Names::Frequency, DisplayNames::Frequency)
                            .WithUnits(Converters::ConversionMeasure::Frequency, Converters::ConverterUnit::Hertz)
                            .WithRange(80, 400),
                        RecordField::Of<std::uint16_t>(offsetof(R, frequency))});
    // The upper limit 32767 is the largest signed 16-bit value, although the field itself is
    // described as unsigned.
    settings.push_back(
        {SettingDefinition::Integer(Keys::UserDiameter, Names::UserDiameter, DisplayNames::UserDiameter)
             .WithUnits(Converters::ConversionMeasure::TrackingSignal, Converters::ConverterUnit::Orbisense)
             .WithRange(0, 32767),
         RecordField::Of<std::uint16_t>(offsetof(R, userDiameter))});

    // The update order names keys, not positions in the settings list: the list holds keys 0, 3,
    // 1, 2, while the updates run 0, 1, 2, 3. A new setting has to be considered in both.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_PZ_SET_OBCIRCPARAMS,
        .requestId = Ids::HCMSG_PZ_REQ_OBCIRCPARAMS,
        .getId = Ids::HCMSG_PZ_GET_OBCIRCPARAMS,
        .getMessageName = "HCMSG_PZ_GET_OBCIRCPARAMS",
        .notificationId = ZORV_NotificationId_OrbisenseCircleParamsChanged,
        .withChannelWord = false,
        .rootName = Names::Group_Circle,
        .rootDisplayName = DisplayNames::Group_Circle,
        .settings = std::move(settings),
        .updateOrder = {Keys::DiameterMode, Keys::Frequency, Keys::UserDiameter, Keys::AdjustType},
    };
}

// The converter reference is bound after the base constructor has run, so nothing called from
// there may use it.
OrbisenseCircleParamsDeviceFeature::OrbisenseCircleParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, IUpdateOrbisenseUnitConverterFrequency& converter, bool absolutePower,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor(absolutePower)),
      converter_(converter) {}

void OrbisenseCircleParamsDeviceFeature::AfterSettingsUpdated(const RecordChange& change) {
    const Record after = FromBytes(change.after);
    // The first-record test comes first, so the earlier bytes are read only when there is an
    // earlier record. Going from 100 to 100 Hz with a new diameter returns here, while 100 to 150
    // Hz goes on to the converter.
    if (!change.first && FromBytes(change.before).frequency == after.frequency) {
        return;
    }
    IgnoreResult(converter_.UpdateFrequency(after.frequency),
                 "the circle runs at the controller's frequency whatever the converter makes of it");
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
