#pragma once

#include <array>

#include "devices/products/deviceinfoof.h"
#include "devices/products/modelcountsdeviceinfo.h"

namespace Corvelin::MotionControl::Devices::Products {

// The stepper rack's main unit tests no model: it has no I/O ports, and
// its bays are the low 8 bits of the record's channel count.
struct QuorrXDeviceInfoTraits {
    static constexpr std::array<DeviceInfoModelRow, 0> Models{};
    static constexpr DeviceInfoChannels Channels = DeviceInfoChannels::FromRecord;
};

// The stepper rack's main unit: its rack bays (and, unused, as many logical
// channels) from the hardware record.
using QuorrXDeviceInfo = DeviceInfoOf<QuorrXDeviceInfoTraits>;

}  // namespace Corvelin::MotionControl::Devices::Products
