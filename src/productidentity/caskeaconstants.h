#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// The compact piezo controller. What discovery and the stage catalogue know of it before any device of
// it exists; read-only.
class CaskeAConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 29;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 9;
    static constexpr std::string_view DeviceTypeDescription = "Tessel Piezo Controller";
    // Its two hardware versions (display kinds); kept with the product,
    // read by nothing in the library.
    static constexpr std::uint16_t HardwareVersion_Oled = 2;
    static constexpr std::uint16_t HardwareVersion_Lcd = 3;
    // Milliseconds the controller needs after power-up before it answers;
    // kept with the product, read by nothing in the library.
    static constexpr std::int64_t PowerUpCommunicationDelay = 5000;
};

}  // namespace Corvelin::MotionControl::Devices::Products
