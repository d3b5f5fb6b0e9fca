#pragma once

#include "api/zorv_qv_native.h"
#include "simulation/simulatedmovesyncarray.h"

namespace Corvelin::MotionControl::Simulation {

// The synchronised-move trajectory of a simulated controller. Any thread;
// each call takes the store's mutex for its own duration; nothing fails.
class IMoveSyncArrayReadOnlyStore {
public:
    virtual ~IMoveSyncArrayReadOnlyStore() = default;

    virtual SimulatedMoveSyncArray GetMoveSyncArray() = 0;
};

class IMoveSyncArrayStore : public IMoveSyncArrayReadOnlyStore {
public:
    // Keeps the head words and copies pointCount x (axes + 1) 32-bit words
    // from array.points before it returns (the store never keeps the
    // caller's pointer); a null pointer with points stores no points.
    virtual void SetMoveSyncArray(const ZORV_MoveSyncArray& array) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
