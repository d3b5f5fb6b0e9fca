#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// A rack controller of piezo bays. What discovery and the stage catalogue know of it before any device
// of it exists; read-only.
class YarriXConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 71;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 3;
    static constexpr std::string_view DeviceTypeDescription = "Benchtop Piezo Controller";
    // Milliseconds the rack needs after power-up before it answers; kept
    // with the product, read by nothing in the library.
    static constexpr std::int64_t PowerUpCommunicationDelay = 3000;
};

}  // namespace Corvelin::MotionControl::Devices::Products
