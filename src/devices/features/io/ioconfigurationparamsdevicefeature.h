#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/io/igetnumberofioports.h"
#include "devices/features/io/iioconfigurationparamsdevicefeature.h"
#include "devices/products/igetnumberoflogicalchannels.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// What a controller's I/O port settings offer, as its product group says.
namespace IoConfigurationParams {
// Yes: the mode setting offers 2 "Analog Output".
enum class ProvideAnalogOutputMode : int { No = 0, Yes = 1 };
// Yes: each port has a "triggerOutSource" setting.
enum class ProvideTriggerOutSource : int { No = 0, Yes = 1 };
}  // namespace IoConfigurationParams

// The general I/O ports of a controller's main unit, one record per port
// with the 16-bit port number before it and no channel word (settings
// "io<n>.mode" and "io<n>.triggerOutSource" at keys 0/10/20 for ports 1 to
// 3, notification 12 with the port). Ports above the count are refused with
// 12, the whole port number compared; a reply for any port is cached and
// announced. The counts are read once, in the constructor.
class IoConfigurationParamsDeviceFeature
    : public ParameterFeature<ZORV_IoConfigurationParams, IIoConfigurationParamsDeviceFeature> {
public:
    IoConfigurationParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion, const IGetNumberOfIoPorts& ports,
                                       const Products::IGetNumberOfLogicalChannels& channels,
                                       IoConfigurationParams::ProvideAnalogOutputMode analogOutput,
                                       IoConfigurationParams::ProvideTriggerOutSource triggerOutSource,
                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    std::uint8_t GetNumberOfIoPorts() const override { return ports_; }
    ResultCode GetIoConfigurationParams(ZORV_IoPortNumber port, ZORV_IoConfigurationParams* params,
                                        std::chrono::milliseconds wait) override {
        return GetParams(port, params, wait);
    }
    ResultCode SetIoConfigurationParams(ZORV_IoPortNumber port, const ZORV_IoConfigurationParams& params) override {
        return SetParams(port, params);
    }

    static ParameterFeatureDescriptor Descriptor(std::uint8_t ports, std::uint8_t logicalChannels,
                                                 IoConfigurationParams::ProvideAnalogOutputMode analogOutput,
                                                 IoConfigurationParams::ProvideTriggerOutSource triggerOutSource);

private:
    IoConfigurationParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::uint8_t ports,
                                       std::uint8_t logicalChannels,
                                       IoConfigurationParams::ProvideAnalogOutputMode analogOutput,
                                       IoConfigurationParams::ProvideTriggerOutSource triggerOutSource,
                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    const std::uint8_t ports_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
