#pragma once

#include "simulation/devices/isimulatedtesselinertialchannelstatestore.h"
#include "simulation/features/piezoinertialmotor/isimulatedinertialstores.h"
#include "simulation/ihardwareinforeadonlystore.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The live state of a simulated single-channel compact inertial motor
// controller: its one channel's records and the unit's hardware information,
// channel-enable mode and stage selection. Contract as
// ISimulatedTesselInertialChannelStateStore.
class ISimulatedOttreAStateStore : public virtual ISimulatedTesselInertialChannelStateStore,
                                   public virtual IHardwareInfoReadOnlyStore,
                                   public virtual Features::PiezoInertialMotor::ISimulatedTesselChannelEnableStore,
                                   public virtual Features::PiezoInertialMotor::ISimulatedStageSelectParamsStore {};

}  // namespace Corvelin::MotionControl::Simulation::Devices
