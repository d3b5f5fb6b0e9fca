#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/qelproduct.h"
#include "devices/products/yarrixdevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// The benchtop piezo rack's main unit (device type 3), at the motherboard
// address 0x11 with channel 0; the system manager opens its bays (0x21 to
// 0x23) as YarriXLogicalChannel devices of their own on the same stream.
// Its features and their roles are YarriXDeviceFeatures and its table.
struct YarriXTraits {
    using Features = YarriXDeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(3, 2, 4); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{0}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using YarriX = QelProduct<YarriXTraits>;
using YarriXDeviceFeatureGroup = YarriX::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
