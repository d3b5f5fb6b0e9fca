#pragma once

#include "devices/products/deviceinfoof.h"
#include "devices/products/modelcountsdeviceinfo.h"
#include "devices/products/wendrxdeviceinfo.h"

namespace Corvelin::MotionControl::Devices::Products {

// A bay of the brushless rack reports the rack's model: the I/O ports of its
// housing, no auxiliary user inputs, and no channels or bays of its own.
struct WendrXLogicalChannelDeviceInfoTraits {
    static constexpr auto Models = WendrXDeviceInfoTraits::Models;
    static constexpr DeviceInfoChannels Channels = DeviceInfoChannels::None;
};

using WendrXLogicalChannelDeviceInfo = DeviceInfoOf<WendrXLogicalChannelDeviceInfoTraits>;

}  // namespace Corvelin::MotionControl::Devices::Products
