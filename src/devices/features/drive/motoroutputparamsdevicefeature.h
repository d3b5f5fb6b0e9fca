#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/drive/imotoroutputparamsdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The keys of the motor output settings.
namespace MotorOutputParamsSettingsKeys {
inline constexpr std::uint16_t ContinuousCurrentLimit = 0;
inline constexpr std::uint16_t EnergyLimit = 1;
inline constexpr std::uint16_t MotorLimit = 2;
inline constexpr std::uint16_t MotorBias = 3;
}  // namespace MotorOutputParamsSettingsKeys

// Reads and writes the output limits of a motor channel
// ("motorOutput.*", notification 24). The motor bias is the controller's:
// its setting is read-only, the reserved bytes have none.
class MotorOutputParamsDeviceFeature
    : public ParameterFeature<ZORV_MotorOutputParams, IMotorOutputParamsDeviceFeature> {
public:
    MotorOutputParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                   std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetMotorOutputParams(ZORV_MotorOutputParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetMotorOutputParams(const ZORV_MotorOutputParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
