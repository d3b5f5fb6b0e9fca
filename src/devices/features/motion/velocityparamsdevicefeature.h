/*
 * Offers typed get and set calls for the velocity profile on top of the shared parameter engine.
 * Both pass their arguments on unchanged.
 */
#pragma once

#include <chrono>
#include <memory>

#include "devices/features/motion/ivelocityparamsdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and writes the move velocity profile ("move.minVelocity" read-only,
// "move.acceleration", "move.maxVelocity"; notification 49).
class VelocityParamsDeviceFeature : public ParameterFeature<ZORV_VelocityParams, IVelocityParamsDeviceFeature> {
public:
    VelocityParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetVelocityParams(ZORV_VelocityParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    // The record is handed over whole, minVelocity included: the read-only mark sits on the
    // setting, and this call does not filter the field.
    ResultCode SetVelocityParams(const ZORV_VelocityParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
