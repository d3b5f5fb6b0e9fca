#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/drive/ipoweroptionsdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace PowerOptionsSettingsKeys {
inline constexpr std::uint16_t PowerOption = 0;
}  // namespace PowerOptionsSettingsKeys

// Reads and writes a controller's power option, a header value that travels
// in parameter byte 1 of the set and of the reply (the byte other header
// values leave to the channel); the request carries the channel and 0. The
// reply's channel is not tested. Setting "power.mode" (128 Standby, 192 On,
// unbounded: its low 8 bits are sent); notification 96.
class PowerOptionsDeviceFeature : public ParameterFeature<ZORV_PowerOptions, IPowerOptionsDeviceFeature> {
public:
    PowerOptionsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                              std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetPowerOptions(ZORV_PowerOptions* options, std::chrono::milliseconds wait) override {
        return GetParams(options, wait);
    }
    ResultCode SetPowerOptions(const ZORV_PowerOptions& options) override { return SetParams(options); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
