#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// A stepper bay of the universal motor controller. What discovery and the stage catalogue know of it
// before any device of it exists; read-only.
class WybXStepperLogicalChannelConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 127;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 22;
    static constexpr std::string_view DeviceTypeDescription = "Benchtop Stepper Controller Channel";
};

}  // namespace Corvelin::MotionControl::Devices::Products
