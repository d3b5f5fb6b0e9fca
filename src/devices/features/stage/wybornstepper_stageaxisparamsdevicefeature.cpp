/*
 * Splits the first word of the cached stage-axis record into a product id and an identification
 * flag, and turns the whole record into a connected-product description. The base owns the cache
 * and gets the id mask and the extra key 10 from the constructor. The two queries work on a copy
 * of the cached record, so they start no load, while Build is the step the base runs once a record
 * is available.
 */
#include "devices/features/stage/wybornstepper_stageaxisparamsdevicefeature.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "devices/features/framework/valuetransforms.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

constexpr ZORV_StageProductId UnknownStage = 1;

// The bit is published inverted: a first word of 0x00B1 reads true, 0x80B1 false. The product id
// plays no part here, so 0x0001 reads true although IsAutoIdPresent answers false for it.
std::vector<ParameterSetting> AutoIdSetting() {
    return {{SettingDefinition::Boolean(10, "autoIdentPresent", "Automatic Identification Present").AsReadOnly(),
             RecordField::Of<std::uint16_t>(offsetof(ZORV_StageAxisParams, stageProductId),
                                            WybornStepper_StageAxisParamsDeviceFeature::AutoIdAbsentMask),
             ValueTransforms::TrueWhenBitsClear()}};
}

}  // namespace

WybornStepper_StageAxisParamsDeviceFeature::WybornStepper_StageAxisParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : StageAxisParamsFeatureBase(std::move(requiredFirmwareVersion), std::move(command), ProductIdMask,
                                 AutoIdSetting()) {}

bool WybornStepper_StageAxisParamsDeviceFeature::GetStageProductId(ZORV_StageProductId& id) {
    ZORV_StageAxisParams record;
    if (!GetCachedRecord(record)) {
        return false;
    }
    id = static_cast<ZORV_StageProductId>(record.stageProductId & ProductIdMask);
    return true;
}

bool WybornStepper_StageAxisParamsDeviceFeature::IsAutoIdPresent() {
    ZORV_StageAxisParams record;
    if (!GetCachedRecord(record)) {
        return false;
    }
    const auto id = static_cast<ZORV_StageProductId>(record.stageProductId & ProductIdMask);
    return id != UnknownStage && (record.stageProductId & AutoIdAbsentMask) == 0;
}

ResultCode WybornStepper_StageAxisParamsDeviceFeature::Build(const ZORV_StageAxisParams& record,
                                                             ZORV_ConnectedProductInfo& info) const {
    const AxisTypes types = KnownAxis(record.stageAxisId)
                                .value_or(AxisTypes{0, ZORV_ConnectedProductMovementType_Linear, ZORV_Unit_Millimetres});
    info.distanceScaleFactor = record.distanceScaleFactor;
    // A factor per revolution becomes one per degree, for example 36000 to 100. This must precede
    // Describe, which divides the limits by the factors.
    if (IsRotary(types.movement)) {
        info.distanceScaleFactor /= DegreesPerRevolution;
    }
    info.velocityScaleFactor = record.velocityScaleFactor;
    info.accelerationScaleFactor = record.accelerationScaleFactor;
    Describe(record, types, info);
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features
