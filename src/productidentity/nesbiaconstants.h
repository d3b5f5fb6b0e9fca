#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// The compact beam-tracking controller. What discovery and the stage catalogue know of it before any
// device of it exists; read-only.
class NesbiAConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 57;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 27;
    static constexpr std::string_view DeviceTypeDescription = "Tessel Orbisense";
    // The model its firmware reports, and the part number a simulation
    // description names.
    static constexpr std::string_view PartNumber = "NESBIA";
    static constexpr std::uint16_t HardwareVersion = 1;
};

}  // namespace Corvelin::MotionControl::Devices::Products
