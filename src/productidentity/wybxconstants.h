#pragma once

#include <cstdint>
#include <string_view>

#include "api/zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// The universal motor controller, a rack of stepper and brushless bays. What discovery and the stage
// catalogue know of it before any device of it exists; read-only.
class WybXConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 121;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 20;
    static constexpr std::string_view DeviceTypeDescription = "Universal Motor Controller";
};

}  // namespace Corvelin::MotionControl::Devices::Products
