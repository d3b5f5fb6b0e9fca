/*
 * Turns a stage axis record into connected-product data. The base class fetches the record and
 * calls Build, which either fills in the open-loop product or lets the provider set the scale
 * factors and the base class's Describe fill in the rest. The gearbox source decides two things
 * together: whether the ratio is published as a setting and whether Build uses it.
 */
#include "devices/features/stage/stageaxisparamsdevicefeature.h"

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace Corvelin::MotionControl::Devices::Features {

namespace {

constexpr char OpenLoopName[] = "Unknown Product";

std::vector<ParameterSetting> GearboxSetting(StageAxisParamsGearboxRatioSource source) {
    // An empty list adds no row, so the base class publishes only its own settings.
    if (source != StageAxisParamsGearboxRatioSource::FromParams) {
        return {};
    }
    return {{SettingDefinition::Integer(10, "gearboxRatio", "Gearbox Ratio").AsReadOnly(),
             RecordField::Of<std::uint16_t>(offsetof(ZORV_StageAxisParams, gearboxRatio))}};
}

}  // namespace

StageAxisParamsDeviceFeature::StageAxisParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                           StageAxisParamsGearboxRatioSource source,
                                                           bool openLoopAllowed,
                                                           const IMotionScaleFactorProvider& provider,
                                                           std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : StageAxisParamsFeatureBase(std::move(requiredFirmwareVersion), std::move(command), 0, GearboxSetting(source)),
      source_(source),
      openLoopAllowed_(openLoopAllowed),
      provider_(provider) {}

void StageAxisParamsDeviceFeature::GetDefaultOpenLoopConnectedProduct(ZORV_ConnectedProductInfo& info) {
    // Copies the 15 characters alone. In a record that was not zeroed, the tail of a longer name
    // would remain behind them.
    std::memcpy(info.name, OpenLoopName, sizeof(OpenLoopName) - 1);
    info.axisType = 0;
    info.movementType = 0;
    info.unitType = 0;
    info.distanceScaleFactor = 0;
    info.velocityScaleFactor = 0;
    info.accelerationScaleFactor = 0;
    info.minPosition = 0;
    info.maxPosition = 0;
    info.maxVelocity = 0;
    info.maxAcceleration = 0;
}

ResultCode StageAxisParamsDeviceFeature::Build(const ZORV_StageAxisParams& record,
                                               ZORV_ConnectedProductInfo& info) const {
    // Zero counts must be dealt with before scaling, because Describe divides by the scale
    // factors.
    if (record.countsPerUnit == 0) {
        if (!openLoopAllowed_) {
            return ResultCode::InvalidArgument;
        }
        GetDefaultOpenLoopConnectedProduct(info);
        return ResultCode::Success;
    }
    // An axis id missing from the base class's table is not a failure; the product is built with
    // default types.
    const AxisTypes types = KnownAxis(record.stageAxisId).value_or(AxisTypes{});
    const double ratio = source_ == StageAxisParamsGearboxRatioSource::FromParams ? record.gearboxRatio : 1.0;
    // Has to come before Describe, which uses the factors set here: with a distance factor of
    // 1000, a maximum position of 25000 counts becomes 25.
    provider_.SetScaling(info, record.countsPerUnit, ratio, IsRotary(types.movement));
    Describe(record, types, info);
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features
