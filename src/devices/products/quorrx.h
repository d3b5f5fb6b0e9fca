#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/qelproduct.h"
#include "devices/products/quorrxdevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// The stepper rack's main unit (device type 5): the motherboard at 0x11
// with the rack-level features. Its bays are devices of their own
// (QuorrXLogicalChannel, QuorrXv4LogicalChannel) on the same stream; the
// two share nothing. Its features address channel 0. Its features and their
// roles are QuorrXDeviceFeatures and its table.
struct QuorrXTraits {
    using Features = QuorrXDeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(2, 3, 4); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{0}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using QuorrX = QelProduct<QuorrXTraits>;
using QuorrXDeviceFeatureGroup = QuorrX::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
