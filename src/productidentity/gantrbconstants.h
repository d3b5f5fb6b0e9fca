#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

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
    // The model number its hardware information reports, and the part number
    // a simulation description names it by.
    static constexpr std::string_view PartNumber = "GANTRB";
    // The hardware version its hardware information reports.
    static constexpr std::uint16_t HardwareVersion = 4;
    // Where the attached stage's id sits, counted from the start of the
    // device-dependent data of its hardware information: low byte, then high
    // byte. Both lie past that 12-byte block, at record bytes 80 and 81 (the
    // modification-state field); read and write them through a byte view of
    // the whole record (RecordByteOfDeviceDependentIndex).
    static constexpr std::size_t HardwareInfoDeviceDependentDataStageIdentLSBIndex = 14;
    static constexpr std::size_t HardwareInfoDeviceDependentDataStageIdentMSBIndex = 15;

    // The record byte an index into the device-dependent data names.
    static constexpr std::size_t RecordByteOfDeviceDependentIndex(std::size_t index) {
        return offsetof(ZORV_HardwareInfo, deviceDependentData) + index;
    }
};

}  // namespace Corvelin::MotionControl::Devices::Products
