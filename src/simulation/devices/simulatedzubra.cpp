/*
 * Simulates a controller with one inertial stage by joining a store, an engine and a table of
 * responders that all work on the same state. Create picks the stage and makes the device; the
 * constructor then wires the parts in declaration order, since each later one holds references to
 * earlier ones. Incoming packets go straight to the responder group without any channel filter, as
 * there is only one channel to serve.
 */
#include "simulation/devices/simulatedzubra.h"

#include <string>
#include <utility>

#include "simulation/devices/simulatedzubraconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

using ZubrAIdentity = MotionControl::Devices::Products::ZubrAConstants;
namespace ZubrAMake = SimulatedInertialStageResponders;

// The registration table, in the product's order.
constexpr SimulatedResponderRow<SimulatedInertialStageParts> ZubrARows[] = {
    {"inertial status updates", &ZubrAMake::StatusUpdates},
    {"channel enable state", &ZubrAMake::ChannelEnableState},
    {"disconnect", &ZubrAMake::Disconnect},
    {"hardware information", &ZubrAMake::HardwareInfo},
    {"identify", &ZubrAMake::Identify},
    {"move home", &ZubrAMake::MoveHome},
    {"move stop", &ZubrAMake::MoveStop},
    {"position control mode", &ZubrAMake::PositionControlMode},
    {"persist parameters", &ZubrAMake::PersistParams},
    {"abnormal move detection parameters", &ZubrAMake::AbnormalMoveDetectionParams},
    {"amplifier output parameters", &ZubrAMake::AmplifierOutputParams},
    {"closed-loop move parameters", &ZubrAMake::ClosedLoopMoveParams},
    {"closed-loop parameters", &ZubrAMake::ClosedLoopParams},
    {"current position", &ZubrAMake::CurrentPosition},
    {"Ethernet parameters", &ZubrAMake::EthernetParams},
    {"external trigger configuration", &ZubrAMake::ExternalTriggerConfig},
    {"external trigger parameters", &ZubrAMake::ExternalTriggerParams},
    {"jog parameters", &ZubrAMake::JogParams},
    {"move jog", &ZubrAMake::MoveJog},
    {"move start", &ZubrAMake::MoveStart},
    {"open-loop move parameters", &ZubrAMake::OpenLoopMoveParams},
    {"pulse-parameter acquisition", &ZubrAMake::PulseParaAcquire},
    {"inertial status", &ZubrAMake::Status},
    {"trigger target position", &ZubrAMake::TriggerTargetPosition},
    {"stage axis parameters", &ZubrAMake::StageAxisParams},
    {"universal status bits", &ZubrAMake::UniversalStatusBits},
};

}  // namespace

// The span views a constexpr table with static storage, so it stays valid after the call and needs
// no instance.
std::span<const SimulatedResponderRow<SimulatedInertialStageParts>> SimulatedZubrA::ResponderRows() {
    return ZubrARows;
}

SimulationCreation SimulatedZubrA::Create(const DescribedSimulation& described,
                                          const SimulatedControllerContext& context) {
    // Checked before anything is built, because the constructor dereferences the tick source for
    // both the engine and the responders.
    if (!context.ticks) {
        return SimulationCreation::NoTickSource();
    }
    return {SimulatedQelDevice::Make<SimulatedZubrA>(
                described.serialNumber, SimulatedInertialStageFor(described, described.actuatorType, context),
                context.ticks),
            {}};
}

// The initialisers run in the order the header declares the members, so ticks_ is filled before
// *ticks_ is read, and store_ exists before the status, engine and responders that refer to it.
// The three null entries are the places where the three-channel controller passes a channel ident
// and its main unit; with one channel there is no shared move-sync record to follow. Moving a
// member in the header can break this wiring.
SimulatedZubrA::SimulatedZubrA(std::uint32_t serialNumber, const ConnectedProducts::SimulatedZubrAStage& stage,
                               std::shared_ptr<ISimulatedTickSource> ticks)
    : SimulatedQelDevice(serialNumber, SimulatedZubrAConstants::Address, SimulatedZubrAConstants::Channel),
      ticks_(std::move(ticks)),
      store_(stage, SimulatedZubrAConstants::HardwareInfo.ToRecord(serialNumber)),
      status_(store_),
      engine_(std::make_unique<Features::PiezoInertialMotor::SimulatedPiezoInertialStatusManager>(
          Features::PiezoInertialMotor::SimulatedPiezoInertialStatusManager::Stores{
              store_, store_, nullptr, nullptr, nullptr, store_, store_, store_, store_},
          *ticks_)),
      responders_(std::make_unique<SimulatedResponderTable<Parts>>(
          ZubrARows, Parts{*ticks_, store_, *engine_, status_, {&store_}})),
      info_(SimulatedDeviceInfo::Make(ZubrAIdentity::DeviceType,
                                      std::string(SimulatedZubrAConstants::HarwareInfo_PartNumberFromFirmware),
                                      std::string(ZubrAIdentity::DeviceTypeDescription), serialNumber)) {}

// Left to themselves, members are destroyed in reverse declaration order, which would take the
// responders first while the engine still ticked. The explicit resets turn that round. The store,
// status and tick source are declared earlier than both, so they are still alive during either
// reset.
SimulatedZubrA::~SimulatedZubrA() {
    engine_.reset();
    responders_.reset();
}

// The caller's address and channel are passed on unchanged, since the unit and its one channel
// share them.
void SimulatedZubrA::InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                              MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                              std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
    responders_->Group().Initialize(remoteAddress, remoteChannel, stream);
}

void SimulatedZubrA::ProcessPacket(const std::vector<std::byte>& packet) {
    responders_->Group().ProcessPacket(packet);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
