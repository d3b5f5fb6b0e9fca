#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/benchtopstepperchannelfeatures.h"
#include "devices/products/featurewiring.h"
#include "devices/products/qelproduct.h"
#include "protocol/addresses.h"

namespace Corvelin::MotionControl::Devices::Products {

// A stepper bay of the rack stepper controller, fourth-generation board
// (device type 14): as the earlier bay, with the actuator type, which a
// stage chosen by name from its own catalogue sets first.
struct QuorrXv4LogicalChannelTraits {
    using Features = BenchtopStepperChannelFeatures<StepperGeneration::Fourth, StepperHousing::RackBay>;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(4, 0, 0); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{Protocol::Qel::HostControllerProtocol::Addresses::RackMotherboard};
};

using QuorrXv4LogicalChannel = QelProduct<QuorrXv4LogicalChannelTraits>;
using QuorrXv4LogicalChannelDeviceFeatures = QuorrXv4LogicalChannelTraits::Features;
using QuorrXv4LogicalChannelDeviceFeatureGroup = QuorrXv4LogicalChannel::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
