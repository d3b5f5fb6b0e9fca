#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

#include "zorv_qv_native_tracking.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/tracking/inesbinmmiparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace NesbinMmiParamsSettingsKeys {
inline constexpr std::uint16_t WheelStepSize = 0;
inline constexpr std::uint16_t Intensity = 1;
}  // namespace NesbinMmiParamsSettingsKeys

// The front panel of the compact tracking controller (notification
// NesbinMmiParamsChanged, 107), a channel-less record published as
// "device.controls.wheelStepSize" (slow, medium, fast offered, unbounded)
// and "device.display.intensity" (0 to 100). The reserved bytes are the
// controller's: no setting, and a setting write sends them back as cached.
class NesbinMmiParamsDeviceFeature : public ParameterFeature<ZORV_PZ_NesbinMmiParams, INesbinMmiParamsDeviceFeature> {
public:
    NesbinMmiParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                 std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
        : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

    ResultCode GetNesbinMmiParams(ZORV_PZ_NesbinMmiParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetNesbinMmiParams(const ZORV_PZ_NesbinMmiParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
