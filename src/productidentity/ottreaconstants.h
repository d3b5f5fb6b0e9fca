#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"
#include "zorv_qv_native_inertial.h"

namespace Corvelin::MotionControl::Devices::Products {

// The single-channel inertia motor controller. What discovery and the stage catalogue know of it
// before any device of it exists; read-only.
class OttreAConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 74;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 24;
    static constexpr std::string_view DeviceTypeDescription = "Single-Channel Tessel Piezo Inertia Motor Controller";
    // The hardware version its simulated twin reports.
    static constexpr std::uint16_t HardwareVersion = 1;
    // The modes its two I/O triggers take, in this order: the inputs, then
    // the outputs without the limit outputs (16 to 18).
    static constexpr std::array<ZORV_PZIM_TesselIoTriggerMode, 11> SupportedTriggerModes{0, 1, 2, 3, 4, 10, 11,
                                                                                        12, 13, 14, 15};
    // Its one output channel, enabled or not.
    static constexpr std::array<ZORV_PZIM_TesselChannelEnableMode, 2> SupportedChannelEnableModes{
        ZORV_PZIM_TesselChannelEnableMode_Channel1, ZORV_PZIM_TesselChannelEnableMode_None};
};

}  // namespace Corvelin::MotionControl::Devices::Products
