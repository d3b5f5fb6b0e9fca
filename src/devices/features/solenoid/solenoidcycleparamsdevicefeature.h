#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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
// In one batch (a settings import is one) the two settings describe one
// field whatever their order, so that an export imports to the same values:
// continuous true with a count N cycles without end and makes N the count
// that continuous false restores; continuous false with a count N cycles N
// times. Single writes follow the rules above.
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

    ResultCode UpdateParams(std::uint16_t key, const ZORV_Value& value, std::optional<std::int32_t> batch) override;
    ResultCode CompleteBatchUpdate(std::int32_t batch) override;
    void AbandonBatchUpdate(std::int32_t batch) override;

protected:
    // continuous false writes the remembered count.
    ResultCode WriteSetting(const BoundSetting& setting, const ZORV_Value& value, std::span<std::byte> record) override;
    // numberOfCycles shows the remembered count.
    ZORV_Value ReadSetting(const BoundSetting& setting, std::span<const std::byte> record) const override;
    // Remembers a non-zero count; runs under the cache lock.
    void AfterStore(ParamsIndex index, std::span<const std::byte> record) override;

private:
    // What one batch wrote of the two settings.
    struct BatchCycles {
        std::optional<bool> continuous;
        std::optional<std::uint32_t> cycles;
    };

    std::uint32_t RememberedCycles() const;
    std::optional<BatchCycles> TakeBatch(std::int32_t batch);

    // Guards batches_ alone; never held while the engine runs.
    std::mutex batchesMutex_;
    std::map<std::int32_t, BatchCycles> batches_;

    // Guarded by the cache lock.
    std::uint32_t rememberedCycles_ = 1;
};

}  // namespace Corvelin::MotionControl::Devices::Features
