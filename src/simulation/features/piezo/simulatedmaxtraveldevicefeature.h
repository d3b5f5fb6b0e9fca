#pragma once

#include "protocol/commandids.h"
#include "simulation/features/piezo/isimulatedpiezoparameterstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// Answers a request for the maximum travel with the stored word and stores the
// first word of a set. Contract as SimulatedParameterDeviceFeature; the store
// is the controller's and outlives the feature.
class SimulatedMaxTravelDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedMaxTravelDeviceFeature(ISimulatedMaxTravelStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<std::uint16_t>(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_SET_MAXTRAVEL,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_REQ_MAXTRAVEL,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_MAXTRAVEL},
              [&store] { return store.GetMaxTravel(); }, [&store](const std::uint16_t& value) { store.SetMaxTravel(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
