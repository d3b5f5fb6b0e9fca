#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

#include "zorv_qv_native_tracking.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/tracking/iorbisensephasecompensationparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace OrbisensePhaseCompensationParamsSettingsKeys {
inline constexpr std::uint16_t Horizontal = 0;
inline constexpr std::uint16_t Vertical = 1;
}  // namespace OrbisensePhaseCompensationParamsSettingsKeys

// The phase compensation (notification
// OrbisensePhaseCompensationParamsChanged, 101), a channel-less record
// published as "phaseCompensation.horizontal" and ".vertical" (device phase
// counts 0 to 400, shown in degrees by the tracking converter). The mode
// word is the controller's: carried unchanged, no setting.
class OrbisensePhaseCompensationParamsDeviceFeature
    : public ParameterFeature<ZORV_PZ_OrbisensePhaseCompensationParams,
                              IOrbisensePhaseCompensationParamsDeviceFeature> {
public:
    OrbisensePhaseCompensationParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                  std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
        : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

    ResultCode GetOrbisensePhaseCompensationParams(ZORV_PZ_OrbisensePhaseCompensationParams* params,
                                                   std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetOrbisensePhaseCompensationParams(const ZORV_PZ_OrbisensePhaseCompensationParams& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
