#pragma once

#include <chrono>

namespace Corvelin::MotionControl::Devices::Features {

// The wait with which a device's parameter features are loaded when it is
// opened.
inline constexpr std::chrono::milliseconds DefaultInitialMaxWait{2500};

}  // namespace Corvelin::MotionControl::Devices::Features
