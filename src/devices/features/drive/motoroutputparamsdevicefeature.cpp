/*
 * Describes the motor output record to the generic parameter feature that reads, writes and caches
 * it. The static descriptor carries the message ids, the change notification and a table tying
 * each setting to a record field; the constructor passes it to the base, to which the typed Get
 * and Set calls forward.
 */
#include "devices/features/drive/motoroutputparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

using namespace MotorOutputParamsSettingsKeys;

namespace {

// Gives the three editable limits the same range and measure; the bias is built without it because
// it is read-only.
SettingDefinition Limit(std::uint16_t key, const char* name, const char* displayName) {
    return SettingDefinition::Integer(key, name, displayName)
        .WithUnits(Converters::ConversionMeasure::RescaledProportion, Converters::ConverterUnit::Unspecified)
        .WithRange(0, 32767);
}

}  // namespace

// Static because the constructor needs the result for its base, before the object itself exists.
// The type and offset of an entry must fit the same record field, as the compiler does not check
// one against the other. `updateOrder` lists the four keys again, with the bias ahead of the motor
// limit.
ParameterFeatureDescriptor MotorOutputParamsDeviceFeature::Descriptor() {
    using R = ZORV_MotorOutputParams;
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_MOTOROUTPUTPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_MOTOROUTPUTPARAMS,
        .getId = Ids::HCMSG_MOT_GET_MOTOROUTPUTPARAMS,
        .getMessageName = "HCMSG_MOT_GET_MOTOROUTPUTPARAMS",
        .notificationId = ZORV_NotificationId_MotorOutputParamsChanged,
        .rootName = "motorOutput",
        .rootDisplayName = "Motor Output",
        .settings =
            {
                {Limit(ContinuousCurrentLimit, "continuousCurrentLimit", "Continuous Current Limit"),
                 RecordField::Of<std::uint16_t>(offsetof(R, continuousCurrentLimit))},
                {Limit(EnergyLimit, "energyLimit", "Energy Limit"),
                 RecordField::Of<std::uint16_t>(offsetof(R, energyLimit))},
                {Limit(MotorLimit, "motorLimit", "Motor Limit"),
                 RecordField::Of<std::uint16_t>(offsetof(R, motorLimit))},
                {SettingDefinition::Integer(MotorBias, "motorBias", "Motor Bias").AsReadOnly(),
                 RecordField::Of<std::uint16_t>(offsetof(R, motorBias))},
            },
        .updateOrder = {ContinuousCurrentLimit, EnergyLimit, MotorBias, MotorLimit},
    };
}

MotorOutputParamsDeviceFeature::MotorOutputParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
