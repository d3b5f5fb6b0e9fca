#pragma once

#include <cstdint>
#include <vector>

#include "zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The state-store interfaces whose values are kept per scenario, monitor or
// port. Any thread; each call takes the store's mutex for its own duration;
// gets return copies, sets copy in; nothing fails. A get is made only for an
// index the store holds (the responders check first).

class ISimulatedPositionLoopParamsStore {
public:
    virtual ~ISimulatedPositionLoopParamsStore() = default;
    virtual ZORV_PositionLoopParams GetPositionLoopParams(ZORV_PositionLoopScenario scenario) = 0;
    virtual void SetPositionLoopParams(ZORV_PositionLoopScenario scenario, const ZORV_PositionLoopParams& params) = 0;
    virtual bool PositionLoopScenarioExists(ZORV_PositionLoopScenario scenario) = 0;
};

class ISimulatedCurrentLoopParamsStore {
public:
    virtual ~ISimulatedCurrentLoopParamsStore() = default;
    virtual ZORV_CurrentLoopParams GetCurrentLoopParams(const ZORV_CurrentLoopScenario& scenario) = 0;
    virtual void SetCurrentLoopParams(const ZORV_CurrentLoopScenario& scenario,
                                      const ZORV_CurrentLoopParams& params) = 0;
    virtual bool CurrentLoopScenarioExists(const ZORV_CurrentLoopScenario& scenario) = 0;
};

// One record per monitor 1 to the controller's monitor count.
class ISimulatedAnalogMonitorConfigurationParamsStore {
public:
    virtual ~ISimulatedAnalogMonitorConfigurationParamsStore() = default;
    virtual ZORV_AnalogMonitorConfigurationParams GetAnalogMonitorConfigurationParams(
        ZORV_AnalogMonitorNumber monitor) = 0;
    virtual void SetAnalogMonitorConfigurationParams(ZORV_AnalogMonitorNumber monitor,
                                                     ZORV_AnalogMonitorConfigurationParams params) = 0;
};

// One record per port 1 to the controller's port count.
class ISimulatedIoConfigurationParamsStore {
public:
    virtual ~ISimulatedIoConfigurationParamsStore() = default;
    virtual ZORV_IoConfigurationParams GetIoConfigurationParams(ZORV_IoPortNumber port) = 0;
    virtual void SetIoConfigurationParams(ZORV_IoPortNumber port, ZORV_IoConfigurationParams params) = 0;
};

// A mode per auxiliary port (1, 2, 4) and software states shared by all.
class ISimulatedAuxIoConfigurationParamsStore {
public:
    virtual ~ISimulatedAuxIoConfigurationParamsStore() = default;
    virtual std::uint16_t GetAuxIoConfigurationParamsSoftwareStates() = 0;
    virtual ZORV_AuxIoPortMode GetAuxIoConfigurationParamsPortMode(ZORV_AuxIoPortNumber port) = 0;
    virtual void SetAuxIoConfigurationParamsPortMode(ZORV_AuxIoPortNumber port, ZORV_AuxIoPortMode mode) = 0;
    virtual void SetAuxIoConfigurationParamsSoftwareStates(std::uint16_t states) = 0;
};

// The bays (0-based) of a rack that hold a channel.
class ISimulatedRackBayOccupiedReadOnlyStore {
public:
    virtual ~ISimulatedRackBayOccupiedReadOnlyStore() = default;
    virtual std::vector<ZORV_RackBayNumber> GetRackBaysOccupied() = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
