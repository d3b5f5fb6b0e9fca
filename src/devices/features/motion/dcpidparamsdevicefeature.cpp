/*
 * Maps the four position-loop gains onto 32-bit fields of one record and keeps that record's
 * update filter in step with them. The framework writes a setting through WriteSetting, which
 * stores the gain and then marks it in the filter through FilterBit. The filter itself is not
 * published as a setting.
 */
#include "devices/features/motion/dcpidparamsdevicefeature.h"

#include <cstddef>
#include <string>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

using namespace DcPidParamsSettingsKeys;

namespace {

// The accepted range is 0 to 32767, although the record field behind it is 32 bits wide.
SettingDefinition Gain(std::uint16_t key, const char* name, const char* displayName) {
    return SettingDefinition::Integer(key, name, displayName).WithRange(0, 32767);
}

// The update-filter bit that tells the controller to take a gain.
std::uint16_t FilterBit(std::uint16_t key) {
    switch (key) {
    case SettingKey_Proportional:
        return ZORV_DcPidUpdateFilter_Proportional;
    case SettingKey_Integral:
        return ZORV_DcPidUpdateFilter_Integral;
    case SettingKey_Derivative:
        return ZORV_DcPidUpdateFilter_Derivative;
    // Serves SettingKey_IntegralLimit, but would also catch any key added later, so a new gain
    // needs its own case or it will be flagged as the integral limit.
    default:
        return ZORV_DcPidUpdateFilter_IntegralLimit;
    }
}

}  // namespace

// The update order differs from key order: derivative (2), integral (1), integral limit (3), then
// proportional (0). A setting added to the table needs a decision about its place in that list
// too.
ParameterFeatureDescriptor DcPidParamsDeviceFeature::Descriptor() {
    using R = ZORV_DcPidParams;
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_DCPIDPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_DCPIDPARAMS,
        .getId = Ids::HCMSG_MOT_GET_DCPIDPARAMS,
        .getMessageName = "HCMSG_MOT_GET_DCPIDPARAMS",
        .notificationId = ZORV_NotificationId_DcPidParamsChanged,
        .rootName =
            std::string(Settings::CommonNames::Group_ControlLoops) + "." + Settings::CommonNames::SubGroup_Position,
        .rootDisplayName = std::string(Settings::CommonDisplayNames::Group_ControlLoops) + "|" +
                           Settings::CommonDisplayNames::SubGroup_Position,
        .settings =
            {
                {Gain(SettingKey_Proportional, Settings::CommonNames::Proportional,
                      Settings::CommonDisplayNames::Proportional),
                 RecordField::Of<std::uint32_t>(offsetof(R, proportional))},
                {Gain(SettingKey_Integral, Settings::CommonNames::Integral, Settings::CommonDisplayNames::Integral),
                 RecordField::Of<std::uint32_t>(offsetof(R, integral))},
                {Gain(SettingKey_Derivative, Settings::CommonNames::Derivative,
                      Settings::CommonDisplayNames::Derivative),
                 RecordField::Of<std::uint32_t>(offsetof(R, derivative))},
                {Gain(SettingKey_IntegralLimit, Settings::CommonNames::IntegralLimit,
                      Settings::CommonDisplayNames::IntegralLimit),
                 RecordField::Of<std::uint32_t>(offsetof(R, integralLimit))},
            },
        .updateOrder = {SettingKey_Derivative, SettingKey_Integral, SettingKey_IntegralLimit, SettingKey_Proportional},
    };
}

DcPidParamsDeviceFeature::DcPidParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                   std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

// Runs once per setting on the raw bytes of the record, so flags build up: writing proportional
// and then derivative to the same record leaves both bits set.
ResultCode DcPidParamsDeviceFeature::WriteSetting(const BoundSetting& setting, const ZORV_Value& value,
                                                  std::span<std::byte> record) {
    const ResultCode written = ParameterFeature::WriteSetting(setting, value, record);
    // A refused value must not set its bit, or the filter would name a gain that was not written.
    if (written == ResultCode::Success) {
        ZORV_DcPidParams params = FromBytes(record);
        // The OR yields a plain integer, hence the cast back to the enum type.
        params.updateFilter = static_cast<ZORV_DcPidUpdateFilter>(params.updateFilter | FilterBit(setting.key));
        ToBytes(params, record);
    }
    return written;
}

}  // namespace Corvelin::MotionControl::Devices::Features
