#pragma once

#include <cstdint>

#include "simulation/features/piezo/irequestsetpositioncontrolmode.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// What the simulated piezo responders ask of a channel's engine: slew the
// output to a voltage (open loop) or a position (closed loop), or zero the
// channel. Same thread, blocking and ownership rules as the mode request;
// each request either waits for the engine's next tick or is dropped in
// silence when the channel cannot take it.
class ISimulatedPiezoActionRequest : public IRequestSetPositionControlMode {
public:
    virtual void SetOutputVoltage(std::int16_t voltage) = 0;
    virtual void SetTargetPosition(std::int16_t position) = 0;
    virtual void SetZero() = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
