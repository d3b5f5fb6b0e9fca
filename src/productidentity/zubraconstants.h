#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// The inertia stage controller. What discovery and the stage catalogue know of it before any device of
// it exists; read-only.
class ZubrAConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 112;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 18;
    static constexpr std::string_view DeviceTypeDescription = "Compact EVRA Piezo Inertia Stage Controller";
    // The hardware version the controller reports.
    static constexpr std::uint16_t HardwareVersion = 2;
    // How long the controller takes to answer after power-up; kept for
    // reference, no operation waits on it.
    static constexpr std::int64_t PowerUpCommunicationDelay = 10000;
};

}  // namespace Corvelin::MotionControl::Devices::Products
