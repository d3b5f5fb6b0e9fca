#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Devices::Features::LimitSwitchParams {

// The bit fields of ZORV_LimitSwitchParams.
inline constexpr std::int64_t BitMask_HardLimitSwitchesSwapped = 0x80;
inline constexpr std::int64_t BitMask_HardLimitOperatingModes = ~BitMask_HardLimitSwitchesSwapped;  // -129
inline constexpr std::int64_t BitMask_SoftLimitOperatingModes = 7;
inline constexpr std::int64_t BitMask_StageConnected = 0xC0;

// Whether a product shows the stage-connected bits as a setting.
enum class StageConnected : std::uint8_t {
    Supported = 0,
    NotSupported = 1,
};

}  // namespace Corvelin::MotionControl::Devices::Features::LimitSwitchParams
