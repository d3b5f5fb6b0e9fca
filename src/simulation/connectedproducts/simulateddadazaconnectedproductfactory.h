#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "simulation/connectedproducts/isimulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductid.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Turns the "ActuatorType" text of a simulation description into a new stage
// for a simulated compact DC servo controller. Built for one creation and
// dropped; any thread; never blocks.
class SimulatedDadazAConnectedProductFactory {
public:
    SimulatedDadazAConnectedProductFactory();
    virtual ~SimulatedDadazAConnectedProductFactory() = default;

    // A new stage for `actuatorType`, matched exactly and case-sensitively
    // against the catalogue's part numbers and names; any other text (the
    // empty one included) gives the unidentified stage. Never empty.
    std::shared_ptr<ISimulatedDadazAConnectedProduct> Create(const std::string& actuatorType) const;
    // Whether Create gives a catalogued stage for `actuatorType` rather than
    // the unidentified one.
    bool Knows(const std::string& actuatorType) const;

private:
    std::unordered_map<std::string, SimulatedDadazAConnectedProductId> productIds_;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
