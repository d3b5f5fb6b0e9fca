#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/caskeadevicefeatures.h"
#include "devices/products/featurewiring.h"
#include "devices/products/qelproduct.h"

namespace Corvelin::MotionControl::Devices::Products {

// The compact piezo controller (device type 9): one piezo output on channel
// 1, offered for its status and waveform output alone; no axes. Its features
// and their roles are CaskeADeviceFeatures and its table.
struct CaskeATraits {
    using Features = CaskeADeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(1, 0, 17); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using CaskeA = QelProduct<CaskeATraits>;
using CaskeADeviceFeatureGroup = CaskeA::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
