#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/qelproduct.h"
#include "devices/products/wendrxlogicalchanneldevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// One bay of the benchtop brushless rack (device type 1): a brushless axis
// at its own address (0x21 for the first bay and up) on the rack's stream.
// Every feature addresses channel 1, whatever the bay: the address selects
// it. Connecting asks only the bay for its hardware information, not the
// motherboard. Its features and their roles are
// WendrXLogicalChannelDeviceFeatures and its table.
struct WendrXLogicalChannelTraits {
    using Features = WendrXLogicalChannelDeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(1, 1, 7); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using WendrXLogicalChannel = QelProduct<WendrXLogicalChannelTraits>;
using WendrXLogicalChannelDeviceFeatureGroup = WendrXLogicalChannel::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
