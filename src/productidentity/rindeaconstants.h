#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// The plinth brushless controller; it answers at the single-unit address but is driven at the first
// bay's. What discovery and the stage catalogue know of it before any device of it exists; read-only.
class RindeAConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 67;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 12;
    static constexpr std::string_view DeviceTypeDescription = "Plinth Brushless Controller";
};

}  // namespace Corvelin::MotionControl::Devices::Products
