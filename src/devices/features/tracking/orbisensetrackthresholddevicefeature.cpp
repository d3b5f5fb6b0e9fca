/*
 * Describes the track threshold record, a single float, to the shared parameter feature, with its
 * messages, unit and allowed range. The limits are fixed at compile time from exact bit patterns.
 */
#include "devices/features/tracking/orbisensetrackthresholddevicefeature.h"

#include <bit>
#include <cstddef>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace {

// The limits as the controller's firmware spells them: 1e-9 is not exact in
// a float, so the bit patterns fix which float is meant.
constexpr float TrackThresholdMinimum = std::bit_cast<float>(0x3089705FU);
// Exponent field 117 stands for 2^-10; times a fraction of about 1.024 that gives about 0.001. The
// minimum works out to about 1e-9 in the same way.
constexpr float TrackThresholdMaximum = std::bit_cast<float>(0x3A83126FU);

}  // namespace

// Static, as the constructor needs the result to build the base class.
ParameterFeatureDescriptor OrbisenseTrackThresholdDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    namespace Names = Settings::CommonNames;
    namespace DisplayNames = Settings::CommonDisplayNames;
    using R = ZORV_PZ_OrbisenseTrackThresholdParams;
    // The setting is a float, yet its field is named as a 32-bit unsigned integer: the same four
    // bytes, handled as a bit pattern like the limits above.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_PZ_SET_OBTRACKTHRESHOLD,
        .requestId = Ids::HCMSG_PZ_REQ_OBTRACKTHRESHOLD,
        .getId = Ids::HCMSG_PZ_GET_OBTRACKTHRESHOLD,
        .getMessageName = "HCMSG_PZ_GET_OBTRACKTHRESHOLD",
        .notificationId = ZORV_NotificationId_OrbisenseTrackThresholdChanged,
        .withChannelWord = false,
        .rootName = Names::Group_Misc,
        .rootDisplayName = DisplayNames::Group_Misc,
        .settings = {{SettingDefinition::Float(OrbisenseTrackThresholdSettingsKeys::TrackThreshold,
                                               Names::TrackThreshold, DisplayNames::TrackThreshold)
                          .WithUnits(Converters::ConversionMeasure::Current, Converters::ConverterUnit::Milliamps)
                          .WithFloatRange(TrackThresholdMinimum, TrackThresholdMaximum),
                      RecordField::Of<std::uint32_t>(offsetof(R, trackThreshold))}},
    };
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
