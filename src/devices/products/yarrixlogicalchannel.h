#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/qelproduct.h"
#include "devices/products/yarrixlogicalchanneldevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// One bay of the benchtop piezo rack (device type 4): a device of its own
// at its bay address (0x21 to 0x23), channel 1, opened beside the rack on
// the same stream. It asks nothing of the rack's motherboard when opened;
// only identify goes there. Its features and their roles are
// YarriXLogicalChannelDeviceFeatures and its table.
struct YarriXLogicalChannelTraits {
    using Features = YarriXLogicalChannelDeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(3, 2, 4); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using YarriXLogicalChannel = QelProduct<YarriXLogicalChannelTraits>;
using YarriXLogicalChannelDeviceFeatureGroup = YarriXLogicalChannel::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
