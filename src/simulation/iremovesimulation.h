#pragma once

#include <string>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Simulation {

// Removes simulated controllers named by the serial numbers of a
// description text. Called on an application thread; blocks while they go.
class IRemoveSimulation {
public:
    virtual ~IRemoveSimulation() = default;

    // 0; 12 (InvalidArgument) when no simulation matches; 8 (StartRequired)
    // from the system manager unless started.
    virtual ResultCode RemoveSimulation(const std::string& description) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
