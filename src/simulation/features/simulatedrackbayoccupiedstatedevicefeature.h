#pragma once

#include <cstdint>

#include "simulation/features/isimulatedindexedstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Every message under 0x0060 names a bay (0-based) in header byte 2 and is
// answered with header-only 0x0061: the bay, then 1 when it is occupied and
// 2 when it is empty.
// Contract as SimulatedParameterDeviceFeature; the store is the controller's
// and outlives the feature.
class SimulatedRackBayOccupiedStateDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedRackBayOccupiedStateDeviceFeature(ISimulatedRackBayOccupiedReadOnlyStore& store);
};

}  // namespace Corvelin::MotionControl::Simulation::Features
