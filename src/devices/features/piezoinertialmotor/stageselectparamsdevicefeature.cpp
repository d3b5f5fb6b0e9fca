/*
 * Defines the stage selection block and its one setting, and fills the cache with a fixed default
 * instead of asking the controller. Sets and setting writes still go out through ParameterFeature.
 */
#include "devices/features/piezoinertialmotor/stageselectparamsdevicefeature.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

ParameterFeatureDescriptor StageSelectParamsDeviceFeature::Descriptor() {
    ParameterFeatureDescriptor descriptor = SubmessageDescriptor(
        0x38, "SUBMSG_PZMOT_GET_StageSelectParams", ZORV_NotificationId_PiezoInertialMotorStageSelectParamsChanged);
    descriptor.rootName = "stage";
    descriptor.rootDisplayName = "Stage";
    // A write of type 2 therefore sends a record whose other fields are zero, whatever the cache
    // holds.
    descriptor.settingWritesStartEmpty = true;
    descriptor.settings = {
        {SettingDefinition::Integer(0, "type", "Type").WithDiscreteValues({{1, "THEXIL"}, {2, "Wombelor"}}),
         RecordField::Of<std::uint16_t>(offsetof(ZORV_PZIM_StageSelectParams, stageType))},
    };
    return descriptor;
}

StageSelectParamsDeviceFeature::StageSelectParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

// Goes through StoreParams, so the default is treated like a received record: a second load with
// type 1 still cached changes nothing.
ResultCode StageSelectParamsDeviceFeature::LoadParams(std::chrono::milliseconds) {
    // The family every unit starts with.
    return StoreParams(ZORV_PZIM_StageSelectParams{1, {0, 0}});
}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
