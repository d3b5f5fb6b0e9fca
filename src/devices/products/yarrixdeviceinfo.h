#pragma once

#include <array>

#include "devices/products/deviceinfoof.h"
#include "devices/products/modelcountsdeviceinfo.h"

namespace Corvelin::MotionControl::Devices::Products {

// The benchtop piezo rack tests no model: only its bay count matters, the
// low 8 bits of its hardware record's channel count (0 without a record).
struct YarriXDeviceInfoTraits {
    static constexpr std::array<DeviceInfoModelRow, 0> Models{};
    static constexpr DeviceInfoChannels Channels = DeviceInfoChannels::FromRecord;
};

// The benchtop piezo rack's bay count, read once when its group is built.
using YarriXDeviceInfo = DeviceInfoOf<YarriXDeviceInfoTraits>;

}  // namespace Corvelin::MotionControl::Devices::Products
