#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"
#include "zorv_qv_native_inertial.h"

namespace Corvelin::MotionControl::Devices::Products {

// The four-channel inertia motor controller. What discovery and the stage catalogue know of it before
// any device of it exists; read-only.
class OttreBConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 97;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 26;
    static constexpr std::string_view DeviceTypeDescription = "Four Channel Tessel Piezo Inertia Motor Controller";
    // The hardware version its simulated twin reports.
    static constexpr std::uint16_t HardwareVersion = 1;
    // The modes each axis's two I/O triggers take, in this order: the
    // inputs, then the outputs without the limit outputs (16 to 18).
    static constexpr std::array<ZORV_PZIM_TesselIoTriggerMode, 11> SupportedTriggerModes{0, 1, 2, 3, 4, 10, 11,
                                                                                        12, 13, 14, 15};
    // Which of its four output channels are enabled: none, one of them, or
    // one of the two pairs.
    static constexpr std::array<ZORV_PZIM_TesselChannelEnableMode, 7> SupportedChannelEnableModes{
        ZORV_PZIM_TesselChannelEnableMode_None,          ZORV_PZIM_TesselChannelEnableMode_Channel1,
        ZORV_PZIM_TesselChannelEnableMode_Channel2,      ZORV_PZIM_TesselChannelEnableMode_Channel3,
        ZORV_PZIM_TesselChannelEnableMode_Channel4,      ZORV_PZIM_TesselChannelEnableMode_Channel1And2,
        ZORV_PZIM_TesselChannelEnableMode_Channel3And4};
};

}  // namespace Corvelin::MotionControl::Devices::Products
