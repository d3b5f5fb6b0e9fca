/*
 * Creates the simulated DC servo stage that belongs to an actuator type text. The work takes two
 * steps: a table filled at construction maps several spellings to one id, and a switch maps the id
 * to a stage class. A text that is not in the table yields the unknown stage and not a null
 * pointer, so Knows is the way to tell a real match from the fallback. A new stage needs both a
 * table entry and a switch case.
 */
#include "simulation/connectedproducts/simulateddadazaconnectedproductfactory.h"

#include "simulation/connectedproducts/simulatedbresaq5.h"
#include "simulation/connectedproducts/simulatedbresbq5.h"
#include "simulation/connectedproducts/simulatedbresscq5.h"
#include "simulation/connectedproducts/simulateddadazaunknown.h"
#include "simulation/connectedproducts/simulatedgwaq3.h"
#include "simulation/connectedproducts/simulatedgwaq4.h"
#include "simulation/connectedproducts/simulatedhynaq5.h"
#include "simulation/connectedproducts/simulatedhynbq5.h"
#include "simulation/connectedproducts/simulatedq3ka.h"
#include "simulation/connectedproducts/simulatedq3kb.h"
#include "simulation/connectedproducts/simulatedq3kc.h"
#include "simulation/connectedproducts/simulatedq5ka.h"
#include "simulation/connectedproducts/simulatedq5kb.h"
#include "simulation/connectedproducts/simulatedq5kc.h"
#include "simulation/connectedproducts/simulatedq7ka.h"
#include "simulation/connectedproducts/simulatedq7kb.h"
#include "simulation/connectedproducts/simulatedq7kc.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

namespace {

using Id = SimulatedDadazAConnectedProductId;

// Gives each case the same return type by converting to the interface pointer. Stage must be
// default-constructible and derive from the interface.
template <typename Stage>
std::shared_ptr<ISimulatedDadazAConnectedProduct> Make() {
    return std::make_shared<Stage>();
}

}  // namespace

// The keys are the stage catalogue's part numbers (plain and metric) and
// names; the simulation cannot reach the host's catalogue, so its texts are
// repeated here.
SimulatedDadazAConnectedProductFactory::SimulatedDadazAConnectedProductFactory()
    : productIds_{
          {"GWA-Q3", Id::GWAQ3},        {"GWA-Q4", Id::GWAQ4},       {"BRESA-Q5", Id::BRESAQ5},
          {"BRESA/M-Q5", Id::BRESAQ5},  {"BRESB-Q5", Id::BRESBQ5},   {"BRESB/M-Q5", Id::BRESBQ5},
          {"BRESSC-Q5", Id::BRESSCQ5},  {"BRESSC/M-Q5", Id::BRESSCQ5}, {"HYNAQ5", Id::HYNAQ5},
          {"HYNAQ5/M", Id::HYNAQ5},     {"HYNBQ5", Id::HYNBQ5},      {"HYNBQ5/M", Id::HYNBQ5},
          {"Q3KA", Id::Q3KA},           {"Q3KB", Id::Q3KB},          {"Q3KC", Id::Q3KC},
          {"Q5KA", Id::Q5KA},           {"Q5KB", Id::Q5KB},          {"Q5KC", Id::Q5KC},
          {"Q7KA", Id::Q7KA},           {"Q7KB", Id::Q7KB},          {"Q7KC", Id::Q7KC},
          {"GWAQ3", Id::GWAQ3},         {"GWAQ4", Id::GWAQ4},        {"BRESAQ5", Id::BRESAQ5},
          {"BRESAMQ5", Id::BRESAQ5},    {"BRESBQ5", Id::BRESBQ5},    {"BRESBMQ5", Id::BRESBQ5},
          {"BRESSCQ5", Id::BRESSCQ5},   {"BRESSCMQ5", Id::BRESSCQ5}, {"HYNAQ5M", Id::HYNAQ5},
          {"HYNBQ5M", Id::HYNBQ5},
      } {}

// Looks only at the table, not at the switch: an id that has a key but no case would be reported
// as known and still be created as the unknown stage.
bool SimulatedDadazAConnectedProductFactory::Knows(const std::string& actuatorType) const {
    return productIds_.contains(actuatorType);
}

// Each call builds a new stage, so two callers asking for the same type do not share an object.
std::shared_ptr<ISimulatedDadazAConnectedProduct> SimulatedDadazAConnectedProductFactory::Create(
    const std::string& actuatorType) const {
    // The text is looked up as given, without trimming or changing case. "BRESA-Q5", "BRESA/M-Q5",
    // "BRESAQ5" and "BRESAMQ5" all lead to Id::BRESAQ5 and so to SimulatedBRESAQ5.
    const auto found = productIds_.find(actuatorType);
    if (found == productIds_.end()) {
        return Make<SimulatedDadazAUnknown>();
    }
    // Has no default label, so a compiler that checks switches over enumerations can point out an
    // id without a case.
    switch (found->second) {
        case Id::GWAQ3: return Make<SimulatedGWAQ3>();
        case Id::GWAQ4: return Make<SimulatedGWAQ4>();
        case Id::BRESAQ5: return Make<SimulatedBRESAQ5>();
        case Id::BRESBQ5: return Make<SimulatedBRESBQ5>();
        case Id::BRESSCQ5: return Make<SimulatedBRESSCQ5>();
        case Id::HYNAQ5: return Make<SimulatedHYNAQ5>();
        case Id::HYNBQ5: return Make<SimulatedHYNBQ5>();
        case Id::Q5KC: return Make<SimulatedQ5KC>();
        case Id::Q5KB: return Make<SimulatedQ5KB>();
        case Id::Q5KA: return Make<SimulatedQ5KA>();
        case Id::Q3KA: return Make<SimulatedQ3KA>();
        case Id::Q3KB: return Make<SimulatedQ3KB>();
        case Id::Q3KC: return Make<SimulatedQ3KC>();
        case Id::Q7KA: return Make<SimulatedQ7KA>();
        case Id::Q7KB: return Make<SimulatedQ7KB>();
        case Id::Q7KC: return Make<SimulatedQ7KC>();
    }
    // Reached only when an id matches no case; it keeps the promise that a stage is returned on
    // every path.
    return Make<SimulatedDadazAUnknown>();
}

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
