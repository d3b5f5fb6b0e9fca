#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/multiaxisdevice.h"
#include "devices/products/ottrebdevicefeatures.h"
#include "devices/products/ottrebsubchannel.h"
#include "devices/products/qelproduct.h"

namespace Corvelin::MotionControl::Devices::Products {

// The four-channel compact inertial motor controller (device type 26): a
// main unit (this product, channel 1 for its own messages) that owns four
// OttreBSubchannel axes on channel bits 1, 2, 4 and 8, each with a handle of
// its own. Its creation row builds the four axes, each with its own group
// and status-item store, then the main unit with its group and the axes.
struct OttreBTraits {
    using Features = OttreBDeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(1, 0, 7); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using OttreB = QelProduct<OttreBTraits, MultiAxisDevice>;
using OttreBDeviceFeatureGroup = OttreB::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
