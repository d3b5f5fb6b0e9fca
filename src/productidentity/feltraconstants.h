#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// The compact brushless servo controller. What discovery and the stage catalogue know of it before any
// device of it exists; read-only.
class FeltrAConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 28;
    // The model number its hardware information reports, and the part number
    // a simulation description names it by.
    static constexpr std::string_view PartNumber = "FELTRA";
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 7;
    static constexpr std::string_view DeviceTypeDescription = "Tessel Brushless Controller";
    // The hardware version its hardware information reports.
    static constexpr std::uint16_t HardwareVersion = 2;
};

}  // namespace Corvelin::MotionControl::Devices::Products
