#pragma once

#include <optional>
#include <vector>

#include "protocol/commandids.h"
#include "simulation/features/piezo/isimulatedpiezostores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// Every message under 0x065B is answered with 0x065C and the status-bits
// word of the channel's status, whatever its parameter bytes. Contract as
// SimulatedParameterDeviceFeature; the store is the controller's and
// outlives the feature.
class SimulatedPiezoStatusBitsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedPiezoStatusBitsDeviceFeature(ISimulatedPiezoStatusReadOnlyStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_PZ_StatusBit>(
              {0, Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_REQ_PZSTATUSBITS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_PZSTATUSBITS},
              [&store] { return store.GetPiezoStatus().statusBits; }, {}, true)) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
