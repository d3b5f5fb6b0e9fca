#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

#include "zorv_qv_native_tracking.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/tracking/iorbisensetrackthresholddevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace OrbisenseTrackThresholdSettingsKeys {
inline constexpr std::uint16_t TrackThreshold = 0;
}  // namespace OrbisenseTrackThresholdSettingsKeys

// The track threshold (notification OrbisenseTrackThresholdChanged, 105), a
// channel-less float record published as the float setting
// "misc.trackThreshold" (1e-9 to 0.001). Records are compared byte for
// byte, so -0.0 after 0.0 is a change.
class OrbisenseTrackThresholdDeviceFeature
    : public ParameterFeature<ZORV_PZ_OrbisenseTrackThresholdParams, IOrbisenseTrackThresholdDeviceFeature> {
public:
    OrbisenseTrackThresholdDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
        : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

    ResultCode GetOrbisenseTrackThreshold(ZORV_PZ_OrbisenseTrackThresholdParams* params,
                                          std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetOrbisenseTrackThreshold(const ZORV_PZ_OrbisenseTrackThresholdParams& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
