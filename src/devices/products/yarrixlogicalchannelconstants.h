#pragma once

#include <cstdint>
#include <string_view>

namespace Corvelin::MotionControl::Devices::Products {

// One piezo bay of that rack. What discovery and the stage catalogue know of it before any device of
// it exists; read-only.
class YarriXLogicalChannelConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 91;
    static constexpr std::string_view DeviceTypeDescription = "Benchtop Piezo Controller Channel";
};

}  // namespace Corvelin::MotionControl::Devices::Products
