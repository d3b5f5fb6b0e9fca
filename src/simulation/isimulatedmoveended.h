#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Simulation {

// A move engine's end-of-move callback, implemented by the move features.
// Called on the engine's tick (timer thread, or the test thread under a
// manual tick source) without any engine lock held, so a subscriber may send
// and may unsubscribe itself (or request another move) from inside. The flag
// is the engine's end-of-move-messages flag.
class ISimulatedMoveEnded {
public:
    virtual ~ISimulatedMoveEnded() = default;

    virtual void MoveCompleted(bool endOfMoveMessages, const std::int64_t& moveId) = 0;
    virtual void Stopped(bool endOfMoveMessages, const std::int64_t& moveId) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
