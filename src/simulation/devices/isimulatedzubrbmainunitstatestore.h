#pragma once

#include "simulation/features/piezoinertialmotor/isimulatedinertialstores.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/imovesyncarraystore.h"
#include "simulation/isimulatedrecordstores.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The unit-wide state of a simulated three-channel inertial stage
// controller: its identity, its Ethernet settings and the synchronised-move
// records its three channel engines read. Contract as simulatedrecordstore.h:
// any thread, each call under the store's one recursive mutex, nothing
// fails; the move-sync array is handed out as an immutable snapshot
// (imovesyncarraystore.h).
class ISimulatedZubrBMainUnitStateStore : public virtual IHardwareInfoReadOnlyStore,
                                          public virtual IMoveSyncArrayStore,
                                          public virtual IMoveSyncParamsStore,
                                          public virtual IMoveSyncStartParamsStore,
                                          public virtual Features::PiezoInertialMotor::IPiezoInertialMotorEthernetParamsStore {};

}  // namespace Corvelin::MotionControl::Simulation::Devices
