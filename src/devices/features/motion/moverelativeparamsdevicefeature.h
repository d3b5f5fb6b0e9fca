/*
 * Ties one record, the relative-move distance, to the shared get and set engine of
 * ParameterFeature. The two overrides forward to GetParams and SetParams without touching the
 * record, so waiting and result codes are the engine's.
 */
#pragma once

#include <chrono>
#include <memory>

#include "devices/features/motion/imoverelativeparamsdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and writes the preset relative distance ("move.presetRelativeDistance",
// notification 26).
class MoveRelativeParamsDeviceFeature
    : public ParameterFeature<ZORV_MoveRelativeParams, IMoveRelativeParamsDeviceFeature> {
public:
    MoveRelativeParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetMoveRelativeParams(ZORV_MoveRelativeParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetMoveRelativeParams(const ZORV_MoveRelativeParams& params) override { return SetParams(params); }

    // Static, so it can be called without an object, as when the base still has to be constructed.
    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
