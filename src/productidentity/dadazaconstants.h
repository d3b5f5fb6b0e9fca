#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// The compact brushed servo controller. What discovery and the stage catalogue know of it before any
// device of it exists; read-only.
class DadazAConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 27;
    // The model number its hardware information reports, and the part number
    // a simulation description names it by.
    static constexpr std::string_view PartNumber = "DADAZA";
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 8;
    static constexpr std::string_view DeviceTypeDescription = "Tessel Brushed Controller";
    // Where the attached stage's id sits in the device-dependent data of its
    // hardware information: low byte, then high byte.
    static constexpr std::size_t HardwareInfoDeviceDependentDataStageIdentLSBIndex = 10;
    static constexpr std::size_t HardwareInfoDeviceDependentDataStageIdentMSBIndex = 11;
    // The hardware version of its display board, as its hardware information
    // reports it.
    static constexpr std::uint16_t HardwareVersion_D_Board_Lcd = 3;
};

}  // namespace Corvelin::MotionControl::Devices::Products
