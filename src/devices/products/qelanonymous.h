#pragma once

#include <cstddef>
#include <optional>
#include <tuple>

#include "devices/firmwareversion.h"
#include "devices/products/qelproduct.h"

namespace Corvelin::MotionControl::Devices::Products {

// The anonymous device has no features: its table is empty, so every
// feature lookup on it answers 1 (FunctionNotSupported) and its group
// registers nothing.
struct QelAnonymousDeviceFeatures {
    static constexpr auto Table() { return std::tuple<>{}; }
};

// The device opened on a transport without naming a controller (device type
// 23). It has no features and no bus address: every packet on its stream
// reaches its packet and packets-transceived handlers, whatever its source,
// and nothing is dispatched. Applications talk to the controller in raw
// messages (WritePacket). No firmware requirement, no channel, no extra
// address.
//
// Built by the device factory; the system manager shuts it down without a
// final close, so no disconnect message is sent. Its destructor shuts it
// down too.
struct QelAnonymousTraits {
    using Features = QelAnonymousDeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return FirmwareVersion(); }
    static constexpr std::optional<std::byte> RemoteChannel{};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using QelAnonymous = QelProduct<QelAnonymousTraits>;
using QelAnonymousDeviceFeatureGroup = QelAnonymous::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
