#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/qelproduct.h"
#include "devices/products/wendrxdevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// The benchtop brushless rack's main unit (device type 0): the motherboard
// at 0x11 with the rack-level features. Its bays are devices of their own
// (WendrXLogicalChannel) on the same stream; the two share nothing. Its
// features address channel 0. Its features and their roles are
// WendrXDeviceFeatures and its table.
struct WendrXTraits {
    using Features = WendrXDeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(1, 1, 12); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{0}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using WendrX = QelProduct<WendrXTraits>;
using WendrXDeviceFeatureGroup = WendrX::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
