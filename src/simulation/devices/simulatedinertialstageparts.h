#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "simulation/connectedproducts/simulatedzubrastage.h"
#include "simulation/describedsimulation.h"
#include "simulation/simulatedcontrollercontext.h"

#include "simulation/devices/isimulatedpiezoinertialmotorstatestore.h"
#include "simulation/features/piezoinertialmotor/simulatedpiezoinertialstatusmanager.h"
#include "simulation/features/simulateduniversalstatusstore.h"
#include "simulation/isimulatedqeldevicefeature.h"
#include "simulation/isimulatedticksource.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// What the responders of one channel of a simulated inertial stage
// controller are built from: the channel's store, its engine and the
// universal-status view of its status, plus the status stores the unit's
// updates report. All of it the controller's, outliving the responders.
struct SimulatedInertialStageParts {
    ISimulatedTickSource& ticks;
    ISimulatedPiezoInertialMotorStateStore& store;
    Features::PiezoInertialMotor::SimulatedPiezoInertialStatusManager& engine;
    Features::SimulatedUniversalStatusStore& status;
    std::vector<Features::PiezoInertialMotor::IPiezoInertialMotorStatusReadOnlyStore*> statuses;
};

// The stage a description names for a channel of an inertial stage
// controller: an unknown name gives the first stage and a Warning on the
// context's logger (when there is one). Never fails beyond std::bad_alloc.
const ConnectedProducts::SimulatedZubrAStage& SimulatedInertialStageFor(const DescribedSimulation& described,
                                                                        std::string_view actuatorType,
                                                                        const SimulatedControllerContext& context);

// The responders of an inertial stage channel, one builder each, for the
// rows of a controller's registration table; may throw std::bad_alloc.
namespace SimulatedInertialStageResponders {
using Made = std::unique_ptr<ISimulatedQelDeviceFeature>;
using Parts = SimulatedInertialStageParts;

// Unit-wide.
Made StatusUpdates(const Parts& parts);
Made HardwareInfo(const Parts& parts);
Made Disconnect(const Parts& parts);
Made Identify(const Parts& parts);
Made PersistParams(const Parts& parts);
// Per channel.
Made ChannelEnableState(const Parts& parts);
Made MoveHome(const Parts& parts);
Made MoveStop(const Parts& parts);
Made UniversalStatusBits(const Parts& parts);
Made PositionControlMode(const Parts& parts);
Made AbnormalMoveDetectionParams(const Parts& parts);
Made AmplifierOutputParams(const Parts& parts);
Made ClosedLoopMoveParams(const Parts& parts);
Made ClosedLoopParams(const Parts& parts);
Made CurrentPosition(const Parts& parts);
Made EthernetParams(const Parts& parts);
Made ExternalTriggerConfig(const Parts& parts);
Made ExternalTriggerParams(const Parts& parts);
Made JogParams(const Parts& parts);
Made MoveJog(const Parts& parts);
Made MoveStart(const Parts& parts);
Made OpenLoopMoveParams(const Parts& parts);
Made PulseParaAcquire(const Parts& parts);
Made Status(const Parts& parts);
Made TriggerTargetPosition(const Parts& parts);
Made StageAxisParams(const Parts& parts);
}  // namespace SimulatedInertialStageResponders

}  // namespace Corvelin::MotionControl::Simulation::Devices
