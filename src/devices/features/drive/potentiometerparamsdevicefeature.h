#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/drive/ipotentiometerparamsdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace PotentiometerParamsSettingsKeys {
inline constexpr std::uint16_t Deflection0 = 0;
inline constexpr std::uint16_t Velocity1 = 1;
inline constexpr std::uint16_t Deflection1 = 2;
inline constexpr std::uint16_t Velocity2 = 3;
inline constexpr std::uint16_t Deflection2 = 4;
inline constexpr std::uint16_t Velocity3 = 5;
inline constexpr std::uint16_t Deflection3 = 6;
inline constexpr std::uint16_t Velocity4 = 7;
}  // namespace PotentiometerParamsSettingsKeys

// Reads and writes the knob profile of an integrated stage: eight settings
// "knob.knobDeflection0" ... "knob.knobVelocity4" (deflections 0 to 127,
// velocities the signed 32-bit range); notification 58. Bit k (0 to 7) of
// `readOnlyMask` makes the setting with key k read-only (13 through the
// settings); the record setter still writes every field, unchecked.
class PotentiometerParamsDeviceFeature
    : public ParameterFeature<ZORV_PotentiometerParams, IPotentiometerParamsDeviceFeature> {
public:
    PotentiometerParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                     std::uint16_t readOnlyMask);

    ResultCode GetPotentiometerParams(ZORV_PotentiometerParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetPotentiometerParams(const ZORV_PotentiometerParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor(std::uint16_t readOnlyMask);
};

}  // namespace Corvelin::MotionControl::Devices::Features
