#pragma once

#include <chrono>
#include <memory>
#include <utility>

#include "zorv_qv_native_tracking.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/tracking/iorbisensestatusbitsparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The tracking status bits read on their own (notification
// OrbisenseStatusBitsParamsChanged, 110): a channel-less 10-byte record
// without settings and without a set. Touches neither the status store nor
// the status items.
class OrbisenseStatusBitsParamsDeviceFeature
    : public ParameterFeature<ZORV_PZ_OrbisenseStatusBitsParams, IOrbisenseStatusBitsParamsDeviceFeature> {
public:
    OrbisenseStatusBitsParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                           std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
        : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

    ResultCode GetOrbisenseStatusBitsParams(ZORV_PZ_OrbisenseStatusBitsParams* params,
                                            std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    // Always 0 for a record the cache can keep.
    ResultCode StoreOrbisenseStatusBitsParams(const ZORV_PZ_OrbisenseStatusBitsParams& params) {
        return StoreParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
