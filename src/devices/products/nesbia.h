#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/multiaxisdevice.h"
#include "devices/products/nesbiadevicefeatures.h"
#include "devices/products/nesbiasubchannel.h"
#include "devices/products/qelproduct.h"

namespace Corvelin::MotionControl::Devices::Products {

// The compact optical tracking controller (device type 27): a main unit
// (this product, channel 0 for its own messages) carrying everything about
// tracking, which owns two NesbiASubchannel piezo axes on channel bits 1
// and 2, each with a handle of its own. Its creation row builds the two
// axes, each with its own group, then the main unit with its group (over
// the device's status-item store) and the axes.
struct NesbiATraits {
    using Features = NesbiADeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(2, 0, 0); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{0}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using NesbiA = QelProduct<NesbiATraits, MultiAxisDevice>;
using NesbiADeviceFeatureGroup = NesbiA::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
