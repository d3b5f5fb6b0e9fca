#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/benchtopstepperchannelfeatures.h"
#include "devices/products/featurewiring.h"
#include "devices/products/qelproduct.h"
#include "protocol/addresses.h"

namespace Corvelin::MotionControl::Devices::Products {

// A stepper bay of the rack stepper controller, third-generation board
// (device type 6): one stepper axis at its bay address, channel 1. On
// connect it first asks the rack motherboard for its hardware information.
// Its stage is chosen by name from the earlier catalogue.
struct QuorrXLogicalChannelTraits {
    using Features = BenchtopStepperChannelFeatures<StepperGeneration::Third, StepperHousing::RackBay>;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(3, 1, 5); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{Protocol::Qel::HostControllerProtocol::Addresses::RackMotherboard};
};

using QuorrXLogicalChannel = QelProduct<QuorrXLogicalChannelTraits>;
using QuorrXLogicalChannelDeviceFeatures = QuorrXLogicalChannelTraits::Features;
using QuorrXLogicalChannelDeviceFeatureGroup = QuorrXLogicalChannel::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
