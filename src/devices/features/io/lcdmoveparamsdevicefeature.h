/*
 * Gives typed access to ZORV_LcdMoveParams: the get and set calls forward to the generic parameter
 * feature, which works from the table that Descriptor() returns.
 */
#pragma once

#include <chrono>
#include <memory>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/io/ilcdmoveparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// How the front-panel knob moves one bay channel (settings "knob.*",
// notification 22).
class LcdMoveParamsDeviceFeature : public ParameterFeature<ZORV_LcdMoveParams, ILcdMoveParamsDeviceFeature> {
public:
    // The command is shared, so the caller may keep its own reference to it.
    LcdMoveParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetLcdMoveParams(ZORV_LcdMoveParams* params, std::chrono::milliseconds wait) override { return GetParams(params, wait); }
    ResultCode SetLcdMoveParams(const ZORV_LcdMoveParams& params) override { return SetParams(params); }

    // Takes no arguments: the table is the same for every instance.
    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
