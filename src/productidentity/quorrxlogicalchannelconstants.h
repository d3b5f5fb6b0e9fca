#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// One stepper bay of that rack, before the hardware revision of HardwareVersion_Stm32. What discovery
// and the stage catalogue know of it before any device of it exists; read-only.
class QuorrXLogicalChannelConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 90;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 6;
    static constexpr std::string_view DeviceTypeDescription = "Benchtop Stepper Controller Channel";
};

}  // namespace Corvelin::MotionControl::Devices::Products
