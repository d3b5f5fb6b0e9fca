/*
 * Gives the generic parameter feature a typed interface for general move parameters: the get and
 * set operations forward straight to the base class, which works from the table returned by
 * Descriptor.
 */
#pragma once

#include <chrono>
#include <memory>

#include "devices/features/motion/igeneralmoveparamsdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and writes a channel's backlash distance ("move.backlashDistance",
// notification 9).
class GeneralMoveParamsDeviceFeature
    : public ParameterFeature<ZORV_GeneralMoveParams, IGeneralMoveParamsDeviceFeature> {
public:
    GeneralMoveParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                   std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetGeneralMoveParams(ZORV_GeneralMoveParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetGeneralMoveParams(const ZORV_GeneralMoveParams& params) override { return SetParams(params); }

    // Static because the constructor calls it to build the base's argument, before the object
    // itself exists.
    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
