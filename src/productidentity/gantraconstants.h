#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Corvelin::MotionControl::Devices::Products {

// The compact stepper controller of the first generation. It shares its
// serial-number prefix and description with the second (GantrBConstants)
// and is told apart by its major firmware version; discovery reports no
// controller of it and no device type selects it. Read-only.
class GantrAConstants {
public:
    static constexpr std::uint32_t SerialNumberPrefix = 26;
    static constexpr std::string_view DeviceTypeDescription = "Tessel Stepper Controller";
    static constexpr std::uint8_t MajorFirmwareVersion = 1;
    static constexpr std::uint16_t HardwareVersion = 3;
    // As the second generation's: the stage id at record bytes 80 and 81.
    static constexpr std::size_t HardwareInfoDeviceDependentDataStageIdentLSBIndex = 14;
    static constexpr std::size_t HardwareInfoDeviceDependentDataStageIdentMSBIndex = 15;
};

}  // namespace Corvelin::MotionControl::Devices::Products
