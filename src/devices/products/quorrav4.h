#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/benchtopstepperchannelfeatures.h"
#include "devices/products/featurewiring.h"
#include "devices/products/qelproduct.h"

namespace Corvelin::MotionControl::Devices::Products {

// The single-channel benchtop stepper controller, fourth-generation board
// (device type 16): as the earlier one, with the actuator type, which a
// stage chosen by name from its own catalogue sets first.
struct QuorrAv4Traits {
    using Features = BenchtopStepperChannelFeatures<StepperGeneration::Fourth, StepperHousing::SingleUnit>;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(4, 0, 0); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using QuorrAv4 = QelProduct<QuorrAv4Traits>;
using QuorrAv4DeviceFeatures = QuorrAv4Traits::Features;
using QuorrAv4DeviceFeatureGroup = QuorrAv4::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
