/*
 * Builds a one-channel simulated controller around a single store that its engine and its
 * responders share. Create checks the tick source and hands over to the constructor, which makes
 * the store, then the engine on it, then the responder table on both. InitializeDeviceFeatures
 * gives the responder group its address, channel and stream, and ProcessPacket passes it each
 * packet.
 */
#include "simulation/devices/simulatedottrea.h"

#include <string>
#include <utility>

#include "productidentity/ottreaconstants.h"
#include "simulation/devices/simulatedottreaconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

using OttreAIdentity = MotionControl::Devices::Products::OttreAConstants;
namespace OttreAMake = SimulatedTesselInertialResponders;

// The registration table, in the product's order.
constexpr SimulatedResponderRow<SimulatedTesselInertialParts> OttreARows[] = {
    {"inertial status updates", &OttreAMake::StatusUpdates},
    {"conversion factors", &OttreAMake::ConversionFactors},
    {"disconnect", &OttreAMake::Disconnect},
    {"end-of-move messages", &OttreAMake::EndOfMoveMessages},
    {"inertial status", &OttreAMake::Status},
    {"hardware information", &OttreAMake::HardwareInfo},
    {"identify", &OttreAMake::Identify},
    {"move absolute", &OttreAMake::MoveAbsolute},
    {"move relative", &OttreAMake::MoveRelative},
    {"move jog", &OttreAMake::MoveJog},
    {"move stop", &OttreAMake::MoveStop},
    {"move velocity", &OttreAMake::MoveVelocity},
    {"drive operations parameters", &OttreAMake::DriveOperationsParams},
    {"channel enable", &OttreAMake::ChannelEnable},
    {"feedback signal parameters", &OttreAMake::FeedbackSignalParams},
    {"jog parameters", &OttreAMake::JogParams},
    {"panel parameters", &OttreAMake::MmiParams},
    {"PID parameters", &OttreAMake::PidParams},
    {"move absolute parameters", &OttreAMake::MoveAbsoluteParams},
    {"move relative parameters", &OttreAMake::MoveRelativeParams},
    {"trigger input/output parameters", &OttreAMake::IoTriggerParams},
    {"trigger parameters", &OttreAMake::TriggerParams},
    {"position counts", &OttreAMake::PositionCounts},
    {"stage selection", &OttreAMake::StageSelect},
};

}  // namespace

// The span views a constexpr array of static lifetime, so it stays valid without a controller. The
// constructor builds from the same array, so a new row shows up in both.
std::span<const SimulatedResponderRow<SimulatedTesselInertialParts>> SimulatedOttreA::ResponderRows() {
    return OttreARows;
}

SimulationCreation SimulatedOttreA::Create(const DescribedSimulation& described,
                                           const SimulatedControllerContext& context) {
    // The constructor dereferences the tick source, so a null one has to be refused before Make
    // runs.
    if (!context.ticks) {
        return SimulationCreation::NoTickSource();
    }
    return {SimulatedQelDevice::Make<SimulatedOttreA>(described.serialNumber, context.ticks), {}};
}

// Members initialise in the header's declaration order, and the steps depend on it: ticks_ takes
// over the pointer, so later initialisers must read ticks_, not the emptied parameter; engine_
// needs store_; the responders' parts need engine_.get(). With one channel, store_ fills every
// store place in the parts, and the list of status stores has one entry.
SimulatedOttreA::SimulatedOttreA(std::uint32_t serialNumber, std::shared_ptr<ISimulatedTickSource> ticks)
    : SimulatedQelDevice(serialNumber, SimulatedOttreAConstants::Address, SimulatedOttreAConstants::Channel),
      ticks_(std::move(ticks)),
      store_(serialNumber),
      engine_(std::make_unique<Features::PiezoInertialMotor::SimulatedTesselStatusManager>(store_, store_, store_,
                                                                                           &store_, *ticks_)),
      responders_(std::make_unique<SimulatedResponderTable<Parts>>(
          OttreARows, Parts{*ticks_, &store_, &store_, &store_, {&store_}, &store_, engine_.get()})),
      info_(SimulatedDeviceInfo::Make(OttreAIdentity::DeviceType,
                                      std::string(SimulatedOttreAConstants::HardwareInfo_PartNumberFromFirmware),
                                      std::string(OttreAIdentity::DeviceTypeDescription), serialNumber)) {}

// Left alone, reverse declaration order would destroy responders_ before engine_, hence the
// explicit resets. store_ and ticks_ outlive both, as members go only after this body.
SimulatedOttreA::~SimulatedOttreA() {
    engine_.reset();
    responders_.reset();
}

void SimulatedOttreA::InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                               MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                               std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
    responders_->Group().Initialize(remoteAddress, remoteChannel, stream);
}

void SimulatedOttreA::ProcessPacket(const std::vector<std::byte>& packet) {
    responders_->Group().ProcessPacket(packet);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
