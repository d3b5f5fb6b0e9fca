#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/rindeadevicefeatures.h"
#include "devices/products/qelproduct.h"

namespace Corvelin::MotionControl::Devices::Products {

// The older single-channel brushless servo controller (device type 12): one
// brushless motor with normal and settled current loops, joystick and
// trigger parameters, its stage described by the controller's stage-axis
// record. Discovery addresses it at 0x21 when it answered from 0x50. Its features and their roles are RindeADeviceFeatures
// and its table.
struct RindeATraits {
    using Features = RindeADeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(1, 0, 7); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using RindeA = QelProduct<RindeATraits>;
using RindeADeviceFeatureGroup = RindeA::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
