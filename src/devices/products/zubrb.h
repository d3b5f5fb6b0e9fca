#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/multiaxisdevice.h"
#include "devices/products/qelproduct.h"
#include "devices/products/zubrbdevicefeatures.h"
#include "devices/products/zubrbsubchannel.h"

namespace Corvelin::MotionControl::Devices::Products {

// The three-axis compact inertial stage controller (device type 19): a
// main unit (this product, channel 1 for its own messages) that owns three
// ZubrBSubchannel stage axes on channel bits 1, 2 and 4, each with a handle
// of its own. Its creation row builds the three axes, each with its own
// group and status-item store, then the main unit with its group and the
// axes.
struct ZubrBTraits {
    using Features = ZubrBDeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(1, 0, 0); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using ZubrB = QelProduct<ZubrBTraits, MultiAxisDevice>;
using ZubrBDeviceFeatureGroup = ZubrB::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
