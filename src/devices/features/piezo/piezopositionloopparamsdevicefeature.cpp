/*
 * Publishes the two position loop constants of a piezo channel as settings on top of the generic
 * parameter feature. Descriptor() lists the messages, the place of the group in the settings tree
 * and one setting for each constant, and the constructor hands that to the base. Gets, sets and
 * setting changes then work on the same ZORV_PZ_PositionLoopParams record.
 */
#include "devices/features/piezo/piezopositionloopparamsdevicefeature.h"

#include <cstddef>
#include <string>
#include <utility>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

ParameterFeatureDescriptor PiezoPositionLoopParamsDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    namespace Names = Settings::CommonNames;
    namespace Display = Settings::CommonDisplayNames;
    // Builds one setting over a 16-bit field of the record, found by its byte offset. Both
    // constants share unit and range, so only key, names and offset differ.
    const auto constant = [](std::uint16_t key, const char* name, const char* display, std::size_t offset) {
        return ParameterSetting{SettingDefinition::Integer(key, name, display)
                                    .WithUnits(Converters::ConversionMeasure::RescaledProportion,
                                               Converters::ConverterUnit::Unspecified)
                                    .WithRange(0, 255),
                                RecordField::Of<std::uint16_t>(offset)};
    };
    // The setting path is joined with dots and the display path with vertical bars, so the two
    // roots must be kept in step when a group moves. The offsets come from offsetof and follow the
    // struct if its fields move. updateOrder lists keys, not positions: the settings are declared
    // proportional first, yet integral is updated first.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_PZ_SET_PICONSTS,
        .requestId = Ids::HCMSG_PZ_REQ_PICONSTS,
        .getId = Ids::HCMSG_PZ_GET_PICONSTS,
        .getMessageName = "Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_PICONSTS",
        .notificationId = ZORV_NotificationId_PiezoPositionLoopParamsChanged,
        .rootName = std::string(Names::Group_ControlLoops) + "." + Names::SubGroup_Position,
        .rootDisplayName = std::string(Display::Group_ControlLoops) + "|" + Display::SubGroup_Position,
        .settings = {constant(PiezoPositionLoopSettingsKeys::Proportional, Names::Proportional, Display::Proportional,
                              offsetof(ZORV_PZ_PositionLoopParams, proportional)),
                     constant(PiezoPositionLoopSettingsKeys::Integral, Names::Integral, Display::Integral,
                              offsetof(ZORV_PZ_PositionLoopParams, integral))},
        .updateOrder = {PiezoPositionLoopSettingsKeys::Integral, PiezoPositionLoopSettingsKeys::Proportional},
    };
}

PiezoPositionLoopParamsDeviceFeature::PiezoPositionLoopParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
