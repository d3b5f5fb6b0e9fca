#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "simulation/isimulatedqeldevice.h"
#include "simulation/jsontags.h"
#include "utilities/escapedandquoted.h"

namespace Corvelin::MotionControl::Simulation {

// What a product's creator gives back: the controller, or no controller and
// the reason for a log line.
struct SimulationCreation {
    static SimulationCreation Refused(std::string reason) { return {nullptr, std::move(reason)}; }
    // The context gives no tick source for the controller's engines.
    static SimulationCreation NoTickSource() { return Refused("no tick source for the simulated engines"); }
    // The name is not one the product's stage factory knows.
    static SimulationCreation UnknownStage(std::string_view name) { return Refused(UnknownStageReason(name)); }
    // The words for such a name (unknown "ActuatorType" "…"), also in the
    // Warning of a product that simulates a stage of its own choice instead.
    static std::string UnknownStageReason(std::string_view name) {
        return "unknown \"" + std::string(JsonTags::ActuatorTypeTag) + "\" " + Utilities::EscapedAndQuoted(name);
    }

    std::shared_ptr<ISimulatedQelDevice> device;
    std::string refusal;
};

}  // namespace Corvelin::MotionControl::Simulation
