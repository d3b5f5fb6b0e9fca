#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol {

// The direction byte of a jog message. Values are passed to the controller as
// they are, unchecked.
enum class JogMoveDirection : std::uint8_t {
    Forward = 1,
    Reverse = 2,
};

// The direction byte of a continuous-move message. Values are passed to the
// controller as they are, unchecked.
enum class VelocityMoveDirection : std::uint8_t {
    Forward = 1,
    Reverse = 2,
};

}  // namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol
