#pragma once

#include <span>

#include "devices/features/framework/ihardwareinfodevicefeature.h"
#include "devices/products/modelcountsdeviceinfo.h"

namespace Corvelin::MotionControl::Devices::Products {

// A product's device information under its own name: the one reader
// (ModelCountsDeviceInfo) bound to the product's rows. `Traits` gives
//
//   static constexpr std::array<DeviceInfoModelRow, N> Models;
//                                  the models, in the order they are tried
//                                  (none for a product that tests no model)
//   static constexpr DeviceInfoChannels Channels;
//                                  whether channels and bays come from the
//                                  hardware record
//
// A feature set holds it as a member built from its hardware-info feature,
// before the features that read its counts. Threads as the reader's.
template <typename Traits>
class DeviceInfoOf final : public ModelCountsDeviceInfo {
public:
    explicit DeviceInfoOf(Features::IHardwareInfoDeviceFeature& hardwareInfo)
        : ModelCountsDeviceInfo(hardwareInfo, std::span<const DeviceInfoModelRow>(Traits::Models), Traits::Channels) {}
};

}  // namespace Corvelin::MotionControl::Devices::Products
