#pragma once

#include <map>
#include <mutex>

#include "simulation/features/isimulatedindexedstores.h"
#include "simulation/simulatedindexedstorecell.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The per-scenario loop slots of a brushless product's state store (the
// indexed counterparts of simulatedrecordstore.h's slots), on the store's
// one mutex. The scenarios are the stage's and, unless the product's keys
// say otherwise, stay so: a read of a scenario the store lacks gives a zero
// record and a write to one is dropped or added (SimulatedIndexedStoreCell);
// neither throws. A current-loop
// record is stored with phase 2, as the firmware keeps it. Any thread.
class CurrentLoopParamsStoreSlot : public virtual ISimulatedCurrentLoopParamsStore {
public:
    static constexpr ZORV_CurrentLoopPhase StoredPhase = 2;

    CurrentLoopParamsStoreSlot(std::recursive_mutex& mutex,
                               std::map<ZORV_CurrentLoopScenario, ZORV_CurrentLoopParams> initial,
                               SimulatedIndexedKeys keys = SimulatedIndexedKeys::Fixed)
        : cell_(mutex, std::move(initial), keys) {}

    ZORV_CurrentLoopParams GetCurrentLoopParams(const ZORV_CurrentLoopScenario& scenario) override {
        return cell_.Read(scenario);
    }
    void SetCurrentLoopParams(const ZORV_CurrentLoopScenario& scenario, const ZORV_CurrentLoopParams& params) override {
        ZORV_CurrentLoopParams stored = params;
        stored.phase = StoredPhase;
        cell_.Write(scenario, stored);
    }
    bool CurrentLoopScenarioExists(const ZORV_CurrentLoopScenario& scenario) override { return cell_.Holds(scenario); }

private:
    SimulatedIndexedStoreCell<ZORV_CurrentLoopScenario, ZORV_CurrentLoopParams> cell_;
};

class PositionLoopParamsStoreSlot : public virtual ISimulatedPositionLoopParamsStore {
public:
    PositionLoopParamsStoreSlot(std::recursive_mutex& mutex,
                                std::map<ZORV_PositionLoopScenario, ZORV_PositionLoopParams> initial,
                                SimulatedIndexedKeys keys = SimulatedIndexedKeys::Fixed)
        : cell_(mutex, std::move(initial), keys) {}

    ZORV_PositionLoopParams GetPositionLoopParams(ZORV_PositionLoopScenario scenario) override {
        return cell_.Read(scenario);
    }
    void SetPositionLoopParams(ZORV_PositionLoopScenario scenario, const ZORV_PositionLoopParams& params) override {
        cell_.Write(scenario, params);
    }
    bool PositionLoopScenarioExists(ZORV_PositionLoopScenario scenario) override { return cell_.Holds(scenario); }

private:
    SimulatedIndexedStoreCell<ZORV_PositionLoopScenario, ZORV_PositionLoopParams> cell_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
