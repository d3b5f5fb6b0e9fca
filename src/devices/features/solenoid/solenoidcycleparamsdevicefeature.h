#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/solenoid/isolenoidcycleparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace SolenoidCycleParamsSettingsKeys {
inline constexpr std::uint16_t OnDuration = 0;
inline constexpr std::uint16_t OffDuration = 1;
inline constexpr std::uint16_t Continuous = 2;
inline constexpr std::uint16_t NumberOfCycles = 3;
}  // namespace SolenoidCycleParamsSettingsKeys

// The switching cycle of a solenoid output (notification 92 on change).
// Settings "cycle.onTime" and "cycle.offTime" show their fields;
// "cycle.continuous" is true while the count is 0 (cycling without end), and
// "cycle.numberOfCycles" shows the last non-zero count stored (1 before
// any), so that writing continuous false restores the count that was last in
// force. Every change announces all four settings.
//
// The remembered count lives beside the cache and under its lock: it is
// written while a record is stored (reader thread or a Set) and read by
// setting writes on application threads.
class SolenoidCycleParamsDeviceFeature
    : public ParameterFeature<ZORV_SolenoidCycleParams, ISolenoidCycleParamsDeviceFeature> {
public:
    SolenoidCycleParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetSolenoidCycleParams(ZORV_SolenoidCycleParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetSolenoidCycleParams(const ZORV_SolenoidCycleParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();

protected:
    // continuous false writes the remembered count.
    ResultCode WriteSetting(const BoundSetting& setting, const ZORV_Value& value, std::span<std::byte> record) override;
    // numberOfCycles shows the remembered count.
    ZORV_Value ReadSetting(const BoundSetting& setting, std::span<const std::byte> record) const override;
    // Remembers a non-zero count; runs under the cache lock.
    void AfterStore(ParamsIndex index, std::span<const std::byte> record) override;

private:
    std::uint32_t RememberedCycles() const;

    // Guarded by the cache lock.
    std::uint32_t rememberedCycles_ = 1;
};

}  // namespace Corvelin::MotionControl::Devices::Features
