#pragma once

#include <chrono>
#include <memory>
#include <mutex>

#include "simulation/isimulatedticktarget.h"
#include "threading/ithreadlog.h"
#include "threading/workerthread.h"

namespace Corvelin::MotionControl::Simulation {

// One thread that ticks every simulated engine of a tick source: each
// registered target, after a Wake, is ticked one period later and then one
// period after the end of each tick while it reports more work (lateness is
// never made up); with no target awake the thread sleeps on a condition (no
// wake-ups). So open idle controllers cost no thread of their own, and a
// process with many of them has one thread for their time.
//
// Targets are ticked one at a time, so a slow tick delays the others' by as
// much; a target is never ticked twice at once. The application callbacks
// the ticks raise run on a callback delivery of the source, in the order
// raised, never on the tick thread.
//
// Threads: Add, Wake and Remove from any thread, Wake also from a tick;
// Remove never from the target's own tick (it waits for that tick to end).
// The thread starts with the first Add (Add throws std::system_error when it
// cannot) and stops in the destructor, which waits for a running tick. Owned
// by the source and, through shared ownership, by every ticker made from
// it, so it outlives them all.
class SimulatedTickThread {
public:
    // One registered target; opaque to its owner.
    struct Entry;

    // `logger` (may be null) tells of callbacks its ticks raised that were
    // left out (see Threading::CallbackDelivery).
    explicit SimulatedTickThread(std::chrono::milliseconds period, std::shared_ptr<Threading::IThreadLog> logger = {});
    ~SimulatedTickThread();

    SimulatedTickThread(const SimulatedTickThread&) = delete;
    SimulatedTickThread& operator=(const SimulatedTickThread&) = delete;

    // Registers `target` (not owned; it must stay until Remove returns),
    // asleep until its first Wake.
    std::shared_ptr<Entry> Add(ISimulatedTickTarget& target);
    // Asks for ticks of the entry: one period from now when it sleeps; a Wake
    // during a tick that reports no more work still brings one more tick.
    void Wake(Entry& entry);
    // Unregisters the entry; once it returns no tick of it runs or will.
    void Remove(const std::shared_ptr<Entry>& entry);

private:
    struct State;

    std::shared_ptr<State> state_;
    // Guards the thread's start (the first Add) against a second one.
    std::mutex startMutex_;
    Threading::WorkerThread worker_;
};

}  // namespace Corvelin::MotionControl::Simulation
