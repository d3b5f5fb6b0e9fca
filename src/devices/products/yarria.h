#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/qelproduct.h"
#include "devices/products/yarriadevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// The single-channel benchtop piezo controller (device type 2): one piezo
// amplifier channel on channel 1 at its own address, no bays. It requires
// firmware 3.2.4 although each of its features asks only 3.2.2. Its
// features and their roles are YarriADeviceFeatures and its table.
struct YarriATraits {
    using Features = YarriADeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(3, 2, 4); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using YarriA = QelProduct<YarriATraits>;
using YarriADeviceFeatureGroup = YarriA::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
