#pragma once

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// The stage's travel limit in encoder counts (a whole number held as a double).
// Immutable stage: any thread, never blocks.
class IGetSimulatedMaxPosition {
public:
    virtual ~IGetSimulatedMaxPosition() = default;
    virtual double GetMaxPosition() const = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
