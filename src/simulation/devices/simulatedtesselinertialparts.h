#pragma once

#include <memory>
#include <vector>

#include "simulation/devices/isimulatedtesselinertialchannelstatestore.h"
#include "simulation/features/piezoinertialmotor/simulatedtesselstatusmanager.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/isimulatedqeldevicefeature.h"
#include "simulation/isimulatedticksource.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// What the responders of a simulated compact inertial motor controller are
// built from: the unit's records (hardware information, channel enable, stage
// selection, the status stores its updates report) and one channel's store
// and engine. A group fills what its rows use and leaves the rest null; all
// of it is the controller's and outlives the responders.
struct SimulatedTesselInertialParts {
    ISimulatedTickSource& ticks;
    IHardwareInfoReadOnlyStore* hardware = nullptr;
    Features::PiezoInertialMotor::ISimulatedTesselChannelEnableStore* channelEnable = nullptr;
    Features::PiezoInertialMotor::ISimulatedStageSelectParamsStore* stageSelect = nullptr;
    std::vector<Features::PiezoInertialMotor::IPiezoInertialMotorStatusReadOnlyStore*> statuses;
    ISimulatedTesselInertialChannelStateStore* channel = nullptr;
    Features::PiezoInertialMotor::SimulatedTesselStatusManager* engine = nullptr;
};

// The responders both controllers register, one builder per responder, for
// the rows of their registration tables. Each reads only the parts it names;
// may throw std::bad_alloc.
namespace SimulatedTesselInertialResponders {
using Made = std::unique_ptr<ISimulatedQelDeviceFeature>;
using Parts = SimulatedTesselInertialParts;

// Unit-wide.
Made StatusUpdates(const Parts& parts);
Made HardwareInfo(const Parts& parts);
Made Disconnect(const Parts& parts);
Made Identify(const Parts& parts);
Made ChannelEnable(const Parts& parts);
Made StageSelect(const Parts& parts);
// Per channel.
Made ConversionFactors(const Parts& parts);
Made EndOfMoveMessages(const Parts& parts);
// Answers only a request naming the channel: the four channels of the
// larger controller each see every packet.
Made Status(const Parts& parts);
Made MoveAbsolute(const Parts& parts);
Made MoveRelative(const Parts& parts);
Made MoveJog(const Parts& parts);
Made MoveStop(const Parts& parts);
Made MoveVelocity(const Parts& parts);
Made DriveOperationsParams(const Parts& parts);
Made FeedbackSignalParams(const Parts& parts);
Made JogParams(const Parts& parts);
Made MmiParams(const Parts& parts);
Made PidParams(const Parts& parts);
Made MoveAbsoluteParams(const Parts& parts);
Made MoveRelativeParams(const Parts& parts);
Made IoTriggerParams(const Parts& parts);
Made TriggerParams(const Parts& parts);
Made PositionCounts(const Parts& parts);
}  // namespace SimulatedTesselInertialResponders

}  // namespace Corvelin::MotionControl::Simulation::Devices
