/*
 * Registers raw subscriber pointers and passes the two move-end events to them in the order they
 * were added. TellCompleted and TellStopped differ only in the member pointer they give to Tell,
 * so both events share one walk.
 */
#include "simulation/features/simulatedmoveendedsubscribers.h"

#include <algorithm>

namespace Corvelin::MotionControl::Simulation::Features {

bool SimulatedMoveEndedSubscribers::Add(ISimulatedMoveEnded* subscriber) {
    if (subscriber == nullptr) {
        return false;
    }
    std::lock_guard lock(mutex_);
    if (std::find(list_.begin(), list_.end(), subscriber) != list_.end()) {
        return false;
    }
    list_.push_back(subscriber);
    return true;
}

void SimulatedMoveEndedSubscribers::Remove(ISimulatedMoveEnded* subscriber) {
    std::lock_guard lock(mutex_);
    // Erasing a pointer that is not listed changes nothing, so a second Remove has no effect.
    std::erase(list_, subscriber);
}

bool SimulatedMoveEndedSubscribers::Contains(ISimulatedMoveEnded* subscriber) const {
    std::lock_guard lock(mutex_);
    return std::find(list_.begin(), list_.end(), subscriber) != list_.end();
}

void SimulatedMoveEndedSubscribers::TellCompleted(bool endOfMoveMessages, std::int64_t moveId) const {
    Tell(&ISimulatedMoveEnded::MoveCompleted, endOfMoveMessages, moveId);
}

void SimulatedMoveEndedSubscribers::TellStopped(bool endOfMoveMessages, std::int64_t moveId) const {
    Tell(&ISimulatedMoveEnded::Stopped, endOfMoveMessages, moveId);
}

void SimulatedMoveEndedSubscribers::Tell(void (ISimulatedMoveEnded::*call)(bool, const std::int64_t&),
                                         bool endOfMoveMessages, std::int64_t moveId) const {
    std::vector<ISimulatedMoveEnded*> snapshot;
    {
        std::lock_guard lock(mutex_);
        // A subscriber added during the walk is not in this copy and first hears of the next
        // event.
        snapshot = list_;
    }
    for (ISimulatedMoveEnded* subscriber : snapshot) {
        // Contains takes the mutex again, and std::mutex is not recursive, so the lock above must
        // be released by now.
        if (Contains(subscriber)) {
            (subscriber->*call)(endOfMoveMessages, moveId);
        }
    }
}

}  // namespace Corvelin::MotionControl::Simulation::Features
