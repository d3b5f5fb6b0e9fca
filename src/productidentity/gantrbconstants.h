#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "api/zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// The compact stepper controller of the second generation; the first shares its prefix and is told
// apart by MajorFirmwareVersion. What discovery and the stage catalogue know of it before any device
// of it exists; read-only.
class GantrBConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 26;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 11;
    static constexpr std::string_view DeviceTypeDescription = "Tessel Stepper Controller";
    static constexpr std::uint8_t MajorFirmwareVersion = 2;
    // Where the attached stage's id sits in the device-dependent data of its
    // hardware information: low byte, then high byte.
    static constexpr std::size_t HardwareInfoDeviceDependentDataStageIdentLSBIndex = 14;
    static constexpr std::size_t HardwareInfoDeviceDependentDataStageIdentMSBIndex = 15;
};

}  // namespace Corvelin::MotionControl::Devices::Products
