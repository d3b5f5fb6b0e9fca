#pragma once

#include <memory>
#include <string>

#include "zorv_qv_native_base.h"
#include "simulation/isimulatedqeldevice.h"

namespace Corvelin::MotionControl::Simulation {

// Builds one simulated controller, with its channels and stages, from a
// simulation description. Called on the thread that creates a simulation;
// blocks while the controller is built; holds no state between calls, so
// any thread may call it. Throws nothing but std::bad_alloc.
class ISimulationFactory {
public:
    virtual ~ISimulationFactory() = default;

    // The new controller, owned by the caller; null when the family is not
    // 0 or the description does not describe a product that can be built,
    // with `refusal` saying why (the factory logs nothing itself).
    virtual std::shared_ptr<ISimulatedQelDevice> CreateSimulation(ZORV_DeviceFamily family,
                                                                  const std::string& description,
                                                                  std::string& refusal) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
