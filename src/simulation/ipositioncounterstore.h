#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Simulation {

// The position field of a channel's status, for the position counter
// responder. Any thread; each call is atomic against the other writers of
// the status; cannot fail.
class IPositionCounterStore {
public:
    virtual ~IPositionCounterStore() = default;

    virtual std::int32_t GetPosition() = 0;
    virtual void SetPosition(std::int32_t position) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
