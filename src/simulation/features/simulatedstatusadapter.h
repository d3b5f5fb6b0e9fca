#pragma once

#include <atomic>

#include "simulation/imovementstatusstore.h"
#include "simulation/ipositioncounterstore.h"
#include "simulation/isimulatedstatusrefresh.h"
#include "simulation/istatusbitsstore.h"

namespace Corvelin::MotionControl::Simulation::Features {

// What the two status adapters share: the three narrow interfaces, and the
// engine to ask for an idle tick when the position or the bits are written
// from outside (so that the limit bits follow a position-counter set).
//
// AttachStatusRefresh: any thread; the engine must be detached (null) before
// it goes, or outlive the adapter's users.
class SimulatedStatusAdapter : public IMovementStatusStore, public IPositionCounterStore, public IStatusBitsStore {
public:
    void AttachStatusRefresh(ISimulatedStatusRefresh* engine) { refresh_.store(engine); }

protected:
    // After the write, outside the store's lock.
    void Refresh() const {
        if (ISimulatedStatusRefresh* engine = refresh_.load()) {
            engine->RefreshStatus();
        }
    }

private:
    std::atomic<ISimulatedStatusRefresh*> refresh_{nullptr};
};

}  // namespace Corvelin::MotionControl::Simulation::Features
