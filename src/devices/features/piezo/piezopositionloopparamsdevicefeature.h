#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "zorv_qv_native_piezo.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/piezo/ipiezopositionloopparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace PiezoPositionLoopSettingsKeys {
inline constexpr std::uint16_t Proportional = 0;
inline constexpr std::uint16_t Integral = 1;
}  // namespace PiezoPositionLoopSettingsKeys

// The position loop constants of a piezo channel (notification
// PiezoPositionLoopParamsChanged, 34), published as the settings
// "controlLoops.position.proportional" and "controlLoops.position.integral"
// (0 to 255 each; the record itself is sent as given). A change updates
// the integral before the proportional constant.
class PiezoPositionLoopParamsDeviceFeature
    : public ParameterFeature<ZORV_PZ_PositionLoopParams, IPiezoPositionLoopParamsDeviceFeature> {
public:
    PiezoPositionLoopParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetPiezoPositionLoopParams(ZORV_PZ_PositionLoopParams* params,
                                          std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetPiezoPositionLoopParams(const ZORV_PZ_PositionLoopParams& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
