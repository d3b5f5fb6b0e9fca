#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

#include "zorv_qv_native_tracking.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/tracking/inesbiniotriggerparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace NesbinIoTriggerParamsSettingsKeys {
inline constexpr std::uint16_t Io1Mode = 0;
inline constexpr std::uint16_t Io1Polarity = 1;
inline constexpr std::uint16_t Io2Mode = 2;
inline constexpr std::uint16_t Io2Polarity = 3;
}  // namespace NesbinIoTriggerParamsSettingsKeys

// The trigger I/O lines of the compact tracking controller (notification
// NesbinIoTriggerParamsChanged, 102), a channel-less record published as
// "triggers.io1.mode", ".io1.polarity", ".io2.mode" and ".io2.polarity"
// (unbounded; the modes and polarities are offered, not enforced). A change
// updates both modes before both polarities. The reserved bytes are the
// controller's: no setting, and a setting write sends them back as cached.
class NesbinIoTriggerParamsDeviceFeature
    : public ParameterFeature<ZORV_PZ_NesbinIoTriggerParams, INesbinIoTriggerParamsDeviceFeature> {
public:
    NesbinIoTriggerParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
        : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

    ResultCode GetNesbinIoTriggerParams(ZORV_PZ_NesbinIoTriggerParams* params,
                                        std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetNesbinIoTriggerParams(const ZORV_PZ_NesbinIoTriggerParams& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
