#pragma once

#include <array>

#include "devices/products/deviceinfoof.h"
#include "devices/products/modelcountsdeviceinfo.h"
#include "productidentity/wybxconstants.h"

namespace Corvelin::MotionControl::Devices::Products {

// A channel of the universal motor controller (brushless or stepper)
// reports the controller's model: the I/O ports of its housing and its
// auxiliary trigger inputs as user inputs; no channels or bays of its own.
struct WybXLogicalChannelDeviceInfoTraits {
    static constexpr std::array Models{
        DeviceInfoModelRow{.model = WybXConstants::PartNumber_WYBA,
                           .ioPorts = WybXConstants::NumberOfIoPorts_WYBA,
                           .auxIoUserInputs = WybXConstants::NumberOfAuxIoTriggerInPorts_WYBA},
        DeviceInfoModelRow{.model = WybXConstants::PartNumber_WYBB,
                           .ioPorts = WybXConstants::NumberOfIoPorts_WYBB,
                           .auxIoUserInputs = WybXConstants::NumberOfAuxIoTriggerInPorts_WYBB},
        DeviceInfoModelRow{.model = WybXConstants::PartNumber_WYBC,
                           .ioPorts = WybXConstants::NumberOfIoPorts_WYBC,
                           .auxIoUserInputs = WybXConstants::NumberOfAuxIoTriggerInPorts_WYBC},
    };
    static constexpr DeviceInfoChannels Channels = DeviceInfoChannels::None;
};

using WybXLogicalChannelDeviceInfo = DeviceInfoOf<WybXLogicalChannelDeviceInfoTraits>;

}  // namespace Corvelin::MotionControl::Devices::Products
