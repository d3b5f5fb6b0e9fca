#pragma once

#include "protocol/commandids.h"
#include "protocol/parametermessageset.h"
#include "simulation/features/isimulatedsolenoidstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The operating mode in the header: 0x04C1 is answered with 0x04C2 carrying
// the channel in byte 2 and the mode in byte 3, only when the controller has
// a channel; 0x04C0 stores header byte 3. The controller hands it its
// solenoid engine as the store, so that a new mode reaches the engine's next
// tick. Contract as SimulatedParameterDeviceFeature; the store outlives the
// feature.
class SimulatedSolenoidOperatingModeDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedSolenoidOperatingModeDeviceFeature(ISimulatedSolenoidOperatingModeStore& store)
        : SimulatedParameterDeviceFeature(HeaderValueRow<ZORV_SolenoidOperatingMode>(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_SET_SOL_OPERATINGMODE,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_REQ_SOL_OPERATINGMODE,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_GET_SOL_OPERATINGMODE, false},
              false, [this] { return Channel(); }, [&store] { return store.GetSolenoidOperatingMode(); },
              [&store](ZORV_SolenoidOperatingMode mode) { store.SetSolenoidOperatingMode(mode); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
