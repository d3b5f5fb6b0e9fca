#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/gantrdevicefeatures.h"
#include "devices/products/qelproduct.h"

namespace Corvelin::MotionControl::Devices::Products {

// The compact single-channel stepper controller (device type 11): one
// stepper motor or actuator, its stage named by the stage id of the
// hardware information, bow index, encoder counter, power parameters and
// the compact housing's panel, lock and trigger features. Its limit
// switches can be written. Its features and their roles are
// GantrDeviceFeatures and its table.
struct GantrBTraits {
    using Features = GantrDeviceFeatures<GantrBTraits>;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(2, 0, 8); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};

    static constexpr bool WritesLimitSwitches = true;
    static FirmwareVersion FeatureFirmware() { return MinimumFirmware(2, 0, 5); }
    static FirmwareVersion LimitSwitchSetterFirmware() { return MinimumFirmware(2, 0, 8); }
    static FirmwareVersion IoTriggerFirmware() { return MinimumFirmware(2, 0, 5); }
    static FirmwareVersion PositionTriggerFirmware() { return MinimumFirmware(2, 0, 7); }
    static FirmwareVersion PowerFirmware() { return MinimumFirmware(2, 0, 5); }
};

using GantrB = QelProduct<GantrBTraits>;
using GantrBDeviceFeatureGroup = GantrB::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
