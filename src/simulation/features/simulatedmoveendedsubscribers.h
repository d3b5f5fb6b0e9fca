#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "simulation/isimulatedmoveended.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The subscribers of a simulated engine that tells of ended moves: a list
// without duplicates under a lock of its own, told over a snapshot with the
// lock released and each member re-checked just before its call, so that a
// subscriber may unsubscribe itself (or another) from inside its callback,
// and the host thread may subscribe while a tick walks the list.
//
// Any thread; nothing blocks beyond the list's lock. Subscribers are not
// owned: the engine must stop telling (stop its ticker) before any of them
// goes.
class SimulatedMoveEndedSubscribers {
public:
    // False for null or one already listed.
    bool Add(ISimulatedMoveEnded* subscriber);
    void Remove(ISimulatedMoveEnded* subscriber);
    bool Contains(ISimulatedMoveEnded* subscriber) const;

    // MoveCompleted on every subscriber listed now that is still listed when
    // its turn comes.
    void TellCompleted(bool endOfMoveMessages, std::int64_t moveId) const;
    // Stopped, likewise.
    void TellStopped(bool endOfMoveMessages, std::int64_t moveId) const;

private:
    void Tell(void (ISimulatedMoveEnded::*call)(bool, const std::int64_t&), bool endOfMoveMessages,
              std::int64_t moveId) const;

    mutable std::mutex mutex_;
    std::vector<ISimulatedMoveEnded*> list_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
