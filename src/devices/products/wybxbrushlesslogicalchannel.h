#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/qelproduct.h"
#include "devices/products/wybxbrushlesslogicalchanneldevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// A brushless channel of the universal motor controller (device type 21):
// one brushless axis at its bay address (0x21 and up) on the main unit's
// stream, every message on channel 1, no second address asked on connect.
// Its features and their roles are WybXBrushlessLogicalChannelDeviceFeatures
// and its table.
struct WybXBrushlessLogicalChannelTraits {
    using Features = WybXBrushlessLogicalChannelDeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(1, 0, 0); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using WybXBrushlessLogicalChannel = QelProduct<WybXBrushlessLogicalChannelTraits>;
using WybXBrushlessLogicalChannelDeviceFeatureGroup = WybXBrushlessLogicalChannel::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
