#pragma once

#include <cstdint>
#include <memory>

#include "devices/firmwareversion.h"
#include "protocol/istandardqelcommand.h"
#include "protocol/standardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Products {

// The two arguments every protocol-speaking feature of a product's feature
// set takes: its minimum firmware and a command object of its own (no two
// features share one). On the thread that builds the group.
inline FirmwareVersion MinimumFirmware(std::uint8_t major, std::uint8_t interim, std::uint8_t minor) {
    return FirmwareVersion(FirmwareVersionMajor{major}, FirmwareVersionInterim{interim}, FirmwareVersionMinor{minor});
}

inline std::shared_ptr<Protocol::Qel::IStandardQelCommand> NewCommand() {
    return std::make_shared<Protocol::Qel::StandardQelCommand>();
}

}  // namespace Corvelin::MotionControl::Devices::Products
