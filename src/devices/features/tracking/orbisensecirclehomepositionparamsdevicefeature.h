/*
 * Gives callers typed access to the circle's home position by forwarding to ParameterFeature, and
 * adds no state of its own. The constructor hands the base a descriptor, which ties the generic
 * get and set to this record's messages.
 */
#pragma once

#include <chrono>
#include <memory>
#include <utility>

#include "zorv_qv_native_tracking.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/tracking/iorbisensecirclehomepositionparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The circle home position (notification
// OrbisenseCircleHomePositionParamsChanged, 103): a channel-less record
// without settings, read only when an application asks (the product does
// not load it on connect).
class OrbisenseCircleHomePositionParamsDeviceFeature
    : public ParameterFeature<ZORV_PZ_OrbisenseCircleHomePositionParams,
                              IOrbisenseCircleHomePositionParamsDeviceFeature> {
public:
    // The descriptor is an argument to the base constructor, so Descriptor() has to stay static
    // and use no members.
    OrbisenseCircleHomePositionParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                   std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
        : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

    // The wait is handed on to GetParams unchanged; no limit is applied to it here.
    ResultCode GetOrbisenseCircleHomePositionParams(ZORV_PZ_OrbisenseCircleHomePositionParams* params,
                                                    std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    // Passes the position on as given, with no range check at this level.
    ResultCode SetOrbisenseCircleHomePositionParams(
        const ZORV_PZ_OrbisenseCircleHomePositionParams& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
