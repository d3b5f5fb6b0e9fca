#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

#include "zorv_qv_native_tracking.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/tracking/iorbisensegainparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace OrbisenseGainParamsSettingsKeys {
inline constexpr std::uint16_t LoopGain = 0;
}  // namespace OrbisenseGainParamsSettingsKeys

// The loop gain (notification OrbisenseGainParamsChanged, 104), a
// channel-less record published as "misc.loopGain" (100 to 10000). The gain
// control mode is the controller's: carried unchanged, no setting. Every
// change of the record updates the loop-gain setting, also one of the mode
// alone.
class OrbisenseGainParamsDeviceFeature
    : public ParameterFeature<ZORV_PZ_OrbisenseGainParams, IOrbisenseGainParamsDeviceFeature> {
public:
    OrbisenseGainParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
        : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

    ResultCode GetOrbisenseGainParams(ZORV_PZ_OrbisenseGainParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetOrbisenseGainParams(const ZORV_PZ_OrbisenseGainParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
