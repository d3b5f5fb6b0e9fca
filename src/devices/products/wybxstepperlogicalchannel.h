#pragma once

#include <cstddef>
#include <optional>

#include "devices/firmwareversion.h"
#include "devices/products/featurewiring.h"
#include "devices/products/qelproduct.h"
#include "devices/products/wybxstepperlogicalchanneldevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// A stepper channel of the universal motor controller (device type 22):
// one stepper axis at its bay address (0x21 and up) on the main unit's
// stream, every message on channel 1, no second address asked on connect.
// Its features and their roles are WybXStepperLogicalChannelDeviceFeatures
// and its table.
struct WybXStepperLogicalChannelTraits {
    using Features = WybXStepperLogicalChannelDeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return MinimumFirmware(1, 0, 0); }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using WybXStepperLogicalChannel = QelProduct<WybXStepperLogicalChannelTraits>;
using WybXStepperLogicalChannelDeviceFeatureGroup = WybXStepperLogicalChannel::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
