/*
 * Builds the table that lets the shared parameter feature handle the phase compensation record:
 * which messages ask for, set and return it, and how its two values appear as settings. Nothing is
 * sent or stored here. The constructor passes the table to the base class, and the get and set
 * methods in the header go through that base.
 */
#include "devices/features/tracking/orbisensephasecompensationparamsdevicefeature.h"

#include <cstddef>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Static because the constructor calls it while the base class is still to be built, so it may not
// rely on instance state.
ParameterFeatureDescriptor OrbisensePhaseCompensationParamsDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    namespace Names = Settings::CommonNames;
    namespace Display = Settings::CommonDisplayNames;
    using Record = ZORV_PZ_OrbisensePhaseCompensationParams;
    // Device phase counts, which the tracking converter shows in degrees.
    const auto phase = [](std::uint16_t key, const char* name, const char* display, std::size_t offset) {
        // The range is in device counts, not degrees; both 0 and 400 fit the signed 16-bit field
        // named below it.
        return ParameterSetting{SettingDefinition::Integer(key, name, display)
                                    .WithUnits(Converters::ConversionMeasure::Phase, Converters::ConverterUnit::Degrees)
                                    .WithRange(0, 400),
                                RecordField::Of<std::int16_t>(offset)};
    };
    // The mode word has no entry in the settings list, so no setting can change it.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_PZ_SET_OBPHASECOMPPARAMS,
        .requestId = Ids::HCMSG_PZ_REQ_OBPHASECOMPPARAMS,
        .getId = Ids::HCMSG_PZ_GET_OBPHASECOMPPARAMS,
        .getMessageName = "HCMSG_PZ_GET_OBPHASECOMPPARAMS",
        .notificationId = ZORV_NotificationId_OrbisensePhaseCompensationParamsChanged,
        .withChannelWord = false,
        .rootName = Names::Group_PhaseCompensation,
        .rootDisplayName = Display::Group_PhaseCompensation,
        .settings = {phase(OrbisensePhaseCompensationParamsSettingsKeys::Horizontal, Names::Horizontal,
                           Display::Horizontal, offsetof(Record, horizontal)),
                     phase(OrbisensePhaseCompensationParamsSettingsKeys::Vertical, Names::Vertical, Display::Vertical,
                           offsetof(Record, vertical))},
    };
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
