#pragma once

#include <array>

#include "devices/products/deviceinfoof.h"
#include "devices/products/modelcountsdeviceinfo.h"
#include "productidentity/wybxconstants.h"

namespace Corvelin::MotionControl::Devices::Products {

// The universal motor controller's main unit: I/O ports and auxiliary user
// outputs from its model, logical channels and rack bays from the record's
// channel count.
struct WybXDeviceInfoTraits {
    static constexpr std::array Models{
        DeviceInfoModelRow{.model = WybXConstants::PartNumber_WYBA,
                           .ioPorts = WybXConstants::NumberOfIoPorts_WYBA,
                           .auxIoUserOutputs = WybXConstants::NumberOfAuxIoUserOutputs_WYBA},
        DeviceInfoModelRow{.model = WybXConstants::PartNumber_WYBB,
                           .ioPorts = WybXConstants::NumberOfIoPorts_WYBB,
                           .auxIoUserOutputs = WybXConstants::NumberOfAuxIoUserOutputs_WYBB},
        DeviceInfoModelRow{.model = WybXConstants::PartNumber_WYBC,
                           .ioPorts = WybXConstants::NumberOfIoPorts_WYBC,
                           .auxIoUserOutputs = WybXConstants::NumberOfAuxIoUserOutputs_WYBC},
    };
    static constexpr DeviceInfoChannels Channels = DeviceInfoChannels::FromRecord;
};

using WybXDeviceInfo = DeviceInfoOf<WybXDeviceInfoTraits>;

}  // namespace Corvelin::MotionControl::Devices::Products
