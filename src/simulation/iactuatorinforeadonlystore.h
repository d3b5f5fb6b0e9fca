#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Simulation {

// The travel of a channel's simulated stage. Any thread; cannot fail.
class IActuatorInfoReadOnlyStore {
public:
    virtual ~IActuatorInfoReadOnlyStore() = default;

    // Encoder counts.
    virtual std::int32_t GetMaxPosition() = 0;
    virtual bool GetHasRotaryActuator() = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
