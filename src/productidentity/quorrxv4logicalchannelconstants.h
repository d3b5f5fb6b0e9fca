#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// One stepper bay of that rack from hardware version HardwareVersion_Stm32 on; shares its prefix with
// the earlier bays. What discovery and the stage catalogue know of it before any device of it exists;
// read-only.
class QuorrXv4LogicalChannelConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 90;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 14;
    static constexpr std::string_view DeviceTypeDescription = "Benchtop Stepper Controller Channel";
    static constexpr std::uint16_t HardwareVersion_Stm32 = 4;
};

}  // namespace Corvelin::MotionControl::Devices::Products
