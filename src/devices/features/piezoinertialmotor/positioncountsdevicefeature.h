/*
 * Gives the position counters of an inertial motor channel a typed get and set over the generic
 * parameter engine. Both calls forward unchanged, and the static descriptor tells the engine which
 * sub-message and notification to use.
 */
#pragma once

#include <chrono>
#include <memory>

#include "devices/features/piezoinertialmotor/ipositioncountsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The two position counters of one compact channel (sub-message 0x05,
// notification 38); no settings, not a parameter loader.
class PositionCountsDeviceFeature : public SubmessageParameterFeature<ZORV_PZIM_PositionCounts, IPositionCountsDeviceFeature> {
public:
    PositionCountsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
          std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~PositionCountsDeviceFeature() override = default;

    // The wait is handed on as it is; the engine decides between cache and request.
    ResultCode GetPositionCounts(ZORV_PZIM_PositionCounts* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetPositionCounts(const ZORV_PZIM_PositionCounts& params) override { return SetParams(params); }

    // Static because the constructor passes its result to the base before this object exists.
    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
