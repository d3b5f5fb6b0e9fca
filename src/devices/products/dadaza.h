#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/dadazadevicefeatures.h"
#include "devices/products/featurewiring.h"
#include "devices/products/qelproduct.h"

namespace Corvelin::MotionControl::Devices::Products {

// The compact single-channel brushed DC servo controller (device type 8):
// one motor, front-panel controls, two trigger ports, two digital inputs.
// Its features and their roles are DadazADeviceFeatures and its table.
struct DadazATraits {
    using Features = DadazADeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(2, 2, 8); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using DadazA = QelProduct<DadazATraits>;
using DadazADeviceFeatureGroup = DadazA::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
