#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/mirreadevicefeatures.h"
#include "devices/products/qelproduct.h"

namespace Corvelin::MotionControl::Devices::Products {

// The compact solenoid controller (device type 25): one solenoid output on
// channel 1, switched, cycled and interlocked; no axes. Its features and
// their roles are MirreADeviceFeatures and its table.
struct MirreATraits {
    using Features = MirreADeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(1, 0, 6); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using MirreA = QelProduct<MirreATraits>;
using MirreADeviceFeatureGroup = MirreA::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
