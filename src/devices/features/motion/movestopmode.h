#pragma once

#include <cstdint>

#include "zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Devices::Features {

// How a stop ends a move; the values of ZORV_StopMode. Values are passed to
// the controller as they are, unchecked.
enum class MoveStopMode : std::uint8_t {
    Immediate = ZORV_StopMode_Immediate,
    Profiled = ZORV_StopMode_Profiled,
};

}  // namespace Corvelin::MotionControl::Devices::Features
