#pragma once

#include <memory>

#include "zorv_qv_native.h"
#include "simulation/simulatedmovesyncarray.h"

namespace Corvelin::MotionControl::Simulation {

// The synchronised-move trajectory of a simulated controller. Any thread;
// each call takes the store's mutex for its own duration; nothing fails.
class IMoveSyncArrayReadOnlyStore {
public:
    virtual ~IMoveSyncArrayReadOnlyStore() = default;

    // The trajectory as last set, as a shared snapshot that never changes: a
    // later set replaces the store's snapshot and leaves the one handed out
    // alive for as long as its holder keeps it (an engine copying it on its
    // timer thread while the stream thread sets the next). Never null; empty
    // before the first set.
    virtual std::shared_ptr<const SimulatedMoveSyncArray> GetMoveSyncArray() = 0;
};

class IMoveSyncArrayStore : public IMoveSyncArrayReadOnlyStore {
public:
    // Keeps the head words and copies pointCount x (axes + 1) 32-bit words
    // from array.points before it returns (the store never keeps the
    // caller's pointer); a null pointer with points stores no points.
    virtual void SetMoveSyncArray(const ZORV_MoveSyncArray& array) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
