#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/gantrdevicefeatures.h"
#include "devices/products/qelproduct.h"

namespace Corvelin::MotionControl::Devices::Products {

// The first generation of the compact stepper controller: the features of
// the second (GantrB) without the limit-switch setter, so its "limits"
// settings are read-only, on older firmware. No device type selects it and
// discovery reports none, so it is only ever built directly.
struct GantrATraits {
    using Features = GantrDeviceFeatures<GantrATraits>;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(1, 0, 16); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};

    static constexpr bool WritesLimitSwitches = false;
    static FirmwareVersion FeatureFirmware() { return MinimumFirmware(1, 0, 16); }
    static FirmwareVersion IoTriggerFirmware() { return MinimumFirmware(1, 0, 17); }
    static FirmwareVersion PositionTriggerFirmware() { return MinimumFirmware(1, 0, 16); }
    static FirmwareVersion PowerFirmware() { return MinimumFirmware(1, 0, 17); }
};

using GantrA = QelProduct<GantrATraits>;
using GantrADeviceFeatureGroup = GantrA::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
