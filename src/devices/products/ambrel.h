#pragma once

#include <cstddef>
#include <optional>

#include "devices/products/ambreldevicefeatures.h"
#include "devices/products/qelproduct.h"

namespace Corvelin::MotionControl::Devices::Products {

// The linear translation stage with an integrated stepper controller
// (device type 13): one stepper axis with two buttons and a knob, its stage
// one of six catalogue models named by the hardware information, its
// positions corrected by a calibration file named after its serial number.
// Its required firmware is not fixed: the creation row builds one
// AmbrelRequiredFirmware from the hardware information and hands it to both
// the feature set and the product. Its features and their roles are
// AmbrelDeviceFeatures and its table.
struct AmbrelTraits {
    using Features = AmbrelDeviceFeatures;
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using Ambrel = QelProduct<AmbrelTraits>;
using AmbrelDeviceFeatureGroup = Ambrel::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
