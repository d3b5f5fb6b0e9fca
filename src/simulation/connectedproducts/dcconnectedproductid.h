#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// The stage number a compact DC servo controller reports in the two
// stage-identity bytes of its hardware information (low byte first); the
// host's stage catalogue maps it back to a stage name.
using DcConnectedProductId = std::uint16_t;

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
