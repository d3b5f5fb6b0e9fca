#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// The benchtop stepper controller from hardware version HardwareVersion_Stm32 on; shares its prefix
// with the earlier one. What discovery and the stage catalogue know of it before any device of it
// exists; read-only.
class QuorrAv4Constants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 40;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 16;
    static constexpr std::string_view DeviceTypeDescription = "Benchtop Stepper Controller";
    static constexpr std::uint16_t HardwareVersion_Stm32 = 4;
};

}  // namespace Corvelin::MotionControl::Devices::Products
