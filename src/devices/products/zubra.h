#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/qelproduct.h"
#include "devices/products/zubradevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// The single-axis compact inertial stage controller (device type 18): one
// piezo inertia stage on channel 1, which it knows from its stage-axis
// record, moved in closed or open loop. Its features and their roles are
// ZubrADeviceFeatures and its table.
struct ZubrATraits {
    using Features = ZubrADeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(1, 0, 8); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using ZubrA = QelProduct<ZubrATraits>;
using ZubrADeviceFeatureGroup = ZubrA::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
