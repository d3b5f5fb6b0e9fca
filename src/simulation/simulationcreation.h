#pragma once

#include <memory>
#include <string>
#include <utility>

#include "simulation/isimulatedqeldevice.h"
#include "utilities/quotedforlog.h"

namespace Corvelin::MotionControl::Simulation {

// What a product's creator gives back: the controller, or no controller and
// the reason for a log line.
struct SimulationCreation {
    static SimulationCreation Refused(std::string reason) { return {nullptr, std::move(reason)}; }
    // The context gives no tick source for the controller's engines.
    static SimulationCreation NoTickSource() { return Refused("no tick source for the simulated engines"); }
    // The name is not one the product's stage factory knows.
    static SimulationCreation UnknownStage(const std::string& name) {
        return Refused("unknown \"ActuatorType\" " + Utilities::QuotedForLog(name));
    }

    std::shared_ptr<ISimulatedQelDevice> device;
    std::string refusal;
};

}  // namespace Corvelin::MotionControl::Simulation
