#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/benchtopstepperchannelfeatures.h"
#include "devices/products/featurewiring.h"
#include "devices/products/qelproduct.h"

namespace Corvelin::MotionControl::Devices::Products {

// The single-channel benchtop stepper controller, third-generation board
// (device type 15): one stepper axis on channel 1 at its own address, a
// disconnect on close, no joystick. Its stage is chosen by name from the
// earlier catalogue.
struct QuorrATraits {
    using Features = BenchtopStepperChannelFeatures<StepperGeneration::Third, StepperHousing::SingleUnit>;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(3, 1, 5); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using QuorrA = QelProduct<QuorrATraits>;
using QuorrADeviceFeatures = QuorrATraits::Features;
using QuorrADeviceFeatureGroup = QuorrA::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
