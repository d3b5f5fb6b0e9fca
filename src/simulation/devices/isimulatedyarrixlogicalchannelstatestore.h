#pragma once

#include "simulation/features/piezo/isimulatedpiezoparameterstores.h"
#include "simulation/features/piezo/isimulatedpiezostores.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/isimulatedrecordstores.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The live state of a simulated benchtop piezo channel: its hardware
// information, enable state (the status record's enabled bit), parameters,
// piezo status and position control mode. The engine writes status and
// mode; the responders read them and keep the parameters. Contract as the
// record stores (simulatedrecordstore.h): any thread, one recursive mutex,
// nothing fails, nothing checked. The channel owns it and it outlives its
// engine and responders.
class ISimulatedYarriXLogicalChannelStateStore
    : public virtual IChannelEnableStateStore,
      public virtual IHardwareInfoReadOnlyStore,
      public virtual Features::Piezo::ISimulatedMaxOutputVoltageParamsStore,
      public virtual Features::Piezo::ISimulatedMaxTravelStore,
      public virtual Features::Piezo::ISimulatedOutputVoltageControlSourceParamsStore,
      public virtual Features::Piezo::ISimulatedPiezoPositionLoopParamsStore,
      public virtual Features::Piezo::ISimulatedPiezoStatusStore,
      public virtual Features::Piezo::ISimulatedPositionControlModeStore,
      public virtual Features::Piezo::ISimulatedSlewRateParamsStore {};

}  // namespace Corvelin::MotionControl::Simulation::Devices
