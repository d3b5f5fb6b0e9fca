#pragma once

#include <chrono>
#include <memory>

#include "devices/features/piezoinertialmotor/istageselectparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// Tells a compact inertial motor unit which stage family is attached
// (sub-message 0x38, notification 86), with the setting stage.type (1 or 2,
// unchecked). The controller is never asked: loading stores type 1 as if it
// had been received (86 and the setting follow when that changes the cache)
// and sends nothing, and a setting write starts from a zero-filled record,
// not from the cache. A record the controller sends of its own accord is
// stored as usual.
class StageSelectParamsDeviceFeature
    : public SubmessageParameterFeature<ZORV_PZIM_StageSelectParams, IStageSelectParamsDeviceFeature> {
public:
    StageSelectParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                   std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~StageSelectParamsDeviceFeature() override = default;

    ResultCode SetStageSelectParams(const ZORV_PZIM_StageSelectParams& params) override { return SetParams(params); }

    // Ignores the wait; 0, or 9 when the cache cannot be allocated.
    ResultCode LoadParams(std::chrono::milliseconds wait) override;

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
