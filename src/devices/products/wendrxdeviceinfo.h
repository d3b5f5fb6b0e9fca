#pragma once

#include <array>

#include "devices/products/deviceinfoof.h"
#include "devices/products/modelcountsdeviceinfo.h"
#include "productidentity/wendrxconstants.h"

namespace Corvelin::MotionControl::Devices::Products {

// The brushless rack's housings: each model's I/O ports, shared by the main
// unit and its bays.
struct WendrXDeviceInfoTraits {
    static constexpr std::array Models{
        DeviceInfoModelRow{.model = WendrXConstants::PartNumber_WENDRA, .ioPorts = WendrXConstants::NumberOfIoPorts_WENDRA},
        DeviceInfoModelRow{.model = WendrXConstants::PartNumber_WENDRB, .ioPorts = WendrXConstants::NumberOfIoPorts_WENDRB},
        DeviceInfoModelRow{.model = WendrXConstants::PartNumber_WENDRC, .ioPorts = WendrXConstants::NumberOfIoPorts_WENDRC},
    };
    static constexpr DeviceInfoChannels Channels = DeviceInfoChannels::FromRecord;
};

// The brushless rack's main unit: I/O ports from its housing, logical
// channels and rack bays from the record's channel count.
using WendrXDeviceInfo = DeviceInfoOf<WendrXDeviceInfoTraits>;

}  // namespace Corvelin::MotionControl::Devices::Products
