/*
 * Fits the general parameter feature to the preset-position record: the template arguments name
 * the record and its public interface, and the two interface calls pass straight to the base's
 * GetParams and SetParams.
 */
#pragma once

#include <chrono>
#include <memory>

#include "devices/features/motion/imoveabsoluteparamsdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and writes the preset absolute position ("move.presetAbsolutePosition",
// notification 25).
class MoveAbsoluteParamsDeviceFeature
    : public ParameterFeature<ZORV_MoveAbsoluteParams, IMoveAbsoluteParamsDeviceFeature> {
public:
    MoveAbsoluteParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetMoveAbsoluteParams(ZORV_MoveAbsoluteParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetMoveAbsoluteParams(const ZORV_MoveAbsoluteParams& params) override { return SetParams(params); }

    // Static because the constructor calls it for the base's argument, before the base exists.
    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
