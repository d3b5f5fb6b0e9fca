#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/qelproduct.h"
#include "devices/products/wybxdevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// The universal motor controller's main unit (device type 20), at the
// motherboard address 0x11: auxiliary I/O, I/O ports, synchronised moves and
// bay occupancy, its messages on channel 0. Each axis is a channel device
// of its own on the same stream (WybXBrushlessLogicalChannel); the two share
// nothing. Its features and their roles are WybXDeviceFeatures and its
// table.
struct WybXTraits {
    using Features = WybXDeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(1, 0, 0); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{0}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using WybX = QelProduct<WybXTraits>;
using WybXDeviceFeatureGroup = WybX::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
