#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

#include "zorv_qv_native_tracking.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/tracking/iorbisensetiarangeparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace OrbisenseTiaRangeParamsSettingsKeys {
inline constexpr std::uint16_t AutoRangingMode = 0;
inline constexpr std::uint16_t LowerRangeChangeLimit = 1;
inline constexpr std::uint16_t UpperRangeChangeLimit = 2;
inline constexpr std::uint16_t SettleSamples = 3;
}  // namespace OrbisenseTiaRangeParamsSettingsKeys

// How the amplifier input ranges (notification
// OrbisenseTiaRangeParamsChanged, 100), a channel-less record published
// under "inputSignal": the auto-ranging mode, the lower and upper
// range-change limits (0 to 1000, shown in percent) and the settle samples
// (2 to 32), in that key order. The range mode and range type are the
// controller's: carried unchanged, no setting.
class OrbisenseTiaRangeParamsDeviceFeature
    : public ParameterFeature<ZORV_PZ_OrbisenseTiaRangeParams, IOrbisenseTiaRangeParamsDeviceFeature> {
public:
    OrbisenseTiaRangeParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
        : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

    ResultCode GetOrbisenseTiaRangeParams(ZORV_PZ_OrbisenseTiaRangeParams* params,
                                          std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetOrbisenseTiaRangeParams(const ZORV_PZ_OrbisenseTiaRangeParams& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
