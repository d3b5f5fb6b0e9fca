#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"
#include "zorv_qv_native_io.h"

namespace Corvelin::MotionControl::Devices::Products {

// The compact solenoid controller. What discovery and the stage catalogue know of it before any device
// of it exists; read-only.
class MirreAConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 68;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 25;
    static constexpr std::string_view DeviceTypeDescription = "Tessel Solenoid Controller";
    // The part number a simulation description names it by and its
    // hardware information reports.
    static constexpr std::string_view PartNumber = "MIRREA";
    // Milliseconds the controller needs after power-up before it answers;
    // kept with the product, read by nothing in the library.
    static constexpr std::int64_t PowerUpCommunicationDelay = 5000;
    // The only modes its two I/O triggers take: disabled, general-purpose
    // input and general-purpose output.
    static constexpr std::array<ZORV_TesselIoTriggerMode, 3> SupportedTriggerModes{
        ZORV_TesselIoTriggerMode_Disabled, ZORV_TesselIoTriggerMode_GeneralPurposeInput,
        ZORV_TesselIoTriggerMode_GeneralPurposeOutput};
};

}  // namespace Corvelin::MotionControl::Devices::Products
