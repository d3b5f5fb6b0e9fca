#pragma once

#include "protocol/commandids.h"
#include "protocol/parametermessageset.h"
#include "simulation/features/isimulatedsolenoidstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The interlock mode in the header: 0x04C7 is answered with 0x04C8 carrying
// the channel in byte 2 and the mode in byte 3, only when the controller has
// a channel; 0x04C6 stores header byte 3. Contract as
// SimulatedParameterDeviceFeature; the store outlives the feature.
class SimulatedSolenoidInterlockModeDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedSolenoidInterlockModeDeviceFeature(ISimulatedSolenoidInterlockModeStore& store)
        : SimulatedParameterDeviceFeature(HeaderValueRow<ZORV_SolenoidInterlockMode>(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_SET_SOL_INTERLOCKMODE,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_REQ_SOL_INTERLOCKMODE,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_GET_SOL_INTERLOCKMODE, false},
              false, [this] { return Channel(); }, [&store] { return store.GetSolenoidInterlockMode(); },
              [&store](ZORV_SolenoidInterlockMode mode) { store.SetSolenoidInterlockMode(mode); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
