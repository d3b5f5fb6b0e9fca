/*
 * Ties the mode of the feedback signal record to its one setting and hands that description to the
 * shared base class, which the typed Get and Set in the header call into.
 */
#include "devices/features/piezoinertialmotor/tesselfeedbacksignalparamsdevicefeature.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

ParameterFeatureDescriptor TesselFeedbackSignalParamsDeviceFeature::Descriptor(bool offersSetting) {
    ParameterFeatureDescriptor descriptor =
        SubmessageDescriptor(0x30, "SUBMSG_PZMOT_GET_TESSELFEEDBACKSIGNALPARAMS",
                             ZORV_NotificationId_PiezoInertialMotorTesselFeedbackSignalParamsChanged);
    descriptor.rootName = "feedbackSignal";
    descriptor.rootDisplayName = "Feedback Signal";
    // The mode is a 16-bit word at its own offset, so key 0 touches that word and leaves the bytes
    // after it as they are held.
    descriptor.settings = {
        {SettingDefinition::Integer(0, Settings::CommonNames::Mode, Settings::CommonDisplayNames::Mode)
             .WithDiscreteValues({{0, "Disabled"}, {1, "LimitSwitch"}}),
         RecordField::Of<std::uint16_t>(offsetof(ZORV_PZIM_TesselFeedbackSignalParams, mode))},
    };
    // Without the setting, key 0 still writes the mode.
    descriptor.settingsUnpublished = !offersSetting;
    return descriptor;
}

// Descriptor is static because its result is an argument of the base constructor, so it runs
// before this object exists.
TesselFeedbackSignalParamsDeviceFeature::TesselFeedbackSignalParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command,
    bool offersSetting)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor(offersSetting)) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
