#pragma once

#include <functional>
#include <mutex>

#include "simulation/iuniversalstatusstore.h"
#include "simulation/iwybornstatusstore.h"
#include "simulation/simulatedstorecell.h"

namespace Corvelin::MotionControl::Simulation {

// The status slots of a product's state store (see simulatedrecordstore.h):
// get, set and one-step update of the status record on the store's mutex.
class UniversalStatusStoreSlot : public virtual IUniversalStatusStore {
public:
    UniversalStatusStoreSlot(std::recursive_mutex& mutex, ZORV_UniversalStatus initial) : cell_(mutex, initial) {}

    ZORV_UniversalStatus GetUniversalStatus() override { return cell_.Read(); }
    void SetUniversalStatus(const ZORV_UniversalStatus& status) override { cell_.Write(status); }
    void UpdateUniversalStatus(const std::function<void(ZORV_UniversalStatus&)>& change) override {
        cell_.Update(change);
    }

private:
    SimulatedStoreCell<ZORV_UniversalStatus> cell_;
};

class WybornStatusStoreSlot : public virtual IWybornStatusStore {
public:
    WybornStatusStoreSlot(std::recursive_mutex& mutex, ZORV_WybornStatus initial) : cell_(mutex, initial) {}

    ZORV_WybornStatus GetWybornStatus() override { return cell_.Read(); }
    void SetWybornStatus(const ZORV_WybornStatus& status) override { cell_.Write(status); }
    void UpdateWybornStatus(const std::function<void(ZORV_WybornStatus&)>& change) override { cell_.Update(change); }

private:
    SimulatedStoreCell<ZORV_WybornStatus> cell_;
};

}  // namespace Corvelin::MotionControl::Simulation
