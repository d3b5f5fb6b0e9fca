#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/feltradevicefeatures.h"
#include "devices/products/qelproduct.h"

namespace Corvelin::MotionControl::Devices::Products {

// The compact single-channel brushless servo controller (device type 7):
// one brushless motor with its own current and position loops, the compact
// housing's panel and triggers, its stage described by the controller's
// stage-axis record. Its features and their roles are FeltrADeviceFeatures
// and its table.
struct FeltrATraits {
    using Features = FeltrADeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(2, 0, 7); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using FeltrA = QelProduct<FeltrATraits>;
using FeltrADeviceFeatureGroup = FeltrA::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
