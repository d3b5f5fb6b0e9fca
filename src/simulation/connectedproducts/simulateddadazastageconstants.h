#pragma once

#include <cstdint>
#include <string>

#include "simulation/connectedproducts/dcconnectedproductid.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// One compact DC servo stage's own numbers, from which its group derives its
// records: its identity and travel, its four derived scales and the firmware
// values behind its joystick velocity.
struct SimulatedDadazAStageConstants {
    std::string partNumber;
    bool hasRotaryActuator;
    double maxPosition;  // encoder counts, passed unrounded
    DcConnectedProductId dcConnectedProductId;
    double accelerationScale;
    double acceleration;
    double positionScale;
    double velocityScale;
    double joystickMaxVelocity_FromFirmware;
    double joystickVelocityScale_FromFirmware;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
