#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/preweadevicefeatures.h"
#include "devices/products/qelproduct.h"

namespace Corvelin::MotionControl::Devices::Products {

// The compact piezo controller with strain-gauge reader (device type 17):
// one piezo output on channel 1 whose position a strain gauge reads back;
// no axes. Its features and their roles are PreweADeviceFeatures and its
// table.
struct PreweATraits {
    using Features = PreweADeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(1, 1, 8); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using PreweA = QelProduct<PreweATraits>;
using PreweADeviceFeatureGroup = PreweA::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
