#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/ottreadevicefeatures.h"
#include "devices/products/qelproduct.h"

namespace Corvelin::MotionControl::Devices::Products {

// The single-channel compact inertial motor controller (device type 24):
// one piezo inertia motor on channel 1, moved and jogged in steps in open
// loop. Its features and their roles are OttreADeviceFeatures and its
// table.
struct OttreATraits {
    using Features = OttreADeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(1, 0, 2); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using OttreA = QelProduct<OttreATraits>;
using OttreADeviceFeatureGroup = OttreA::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
