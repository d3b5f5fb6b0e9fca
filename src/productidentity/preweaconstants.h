#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// The compact piezo controller with strain-gauge reader. What discovery and the stage catalogue know
// of it before any device of it exists; read-only.
class PreweAConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 113;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 17;
    static constexpr std::string_view DeviceTypeDescription = "Tessel Piezo Controller And Strain Gauge Reader";
};

}  // namespace Corvelin::MotionControl::Devices::Products
