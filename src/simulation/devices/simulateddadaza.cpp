#include "simulation/devices/simulateddadaza.h"

#include <string>
#include <utility>

#include "simulation/connectedproducts/simulateddadazaconnectedproductfactory.h"
#include "simulation/devices/simulateddadazaconstants.h"
#include "simulation/jsontags.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace Constants = SimulatedDadazAConstants;

// The model-number characters up to the first zero byte.
std::string ModelNumber(const ZORV_HardwareInfo& info) {
    std::string text(info.partNumber, sizeof(info.partNumber));
    return text.substr(0, text.find('\0'));
}

}  // namespace

SimulationCreation SimulatedDadazA::Create(const DescribedSimulation& described,
                                           const SimulatedControllerContext& context) {
    if (!context.ticks) {
        return SimulationCreation::Refused("no tick source for the simulated engines");
    }
    const ConnectedProducts::SimulatedDadazAConnectedProductFactory stages;
    const auto stage = stages.Create(described.actuatorType);
    if (!stages.Knows(described.actuatorType) && context.logger) {
        context.logger->LogLine(Logging::LogLevel::Warning, Logging::LogCategory::Internal,
                                "Simulation of \"" + described.partNumber + "\" " +
                                    std::to_string(described.serialNumber) + ": unknown \"" +
                                    std::string(JsonTags::ActuatorTypeTag) + "\" \"" + described.actuatorType +
                                    "\", simulated with the unidentified stage");
    }
    return {SimulatedQelDevice::Make<SimulatedDadazA>(described.serialNumber, *stage, context.ticks), {}};
}

SimulatedDadazA::SimulatedDadazA(std::uint32_t serialNumber,
                                 const ConnectedProducts::ISimulatedDadazAConnectedProduct& stage,
                                 std::shared_ptr<ISimulatedTickSource> ticks)
    : SimulatedQelDevice(serialNumber, Constants::Address, Constants::Channel),
      ticks_(std::move(ticks)),
      store_(serialNumber, stage),
      status_(store_),
      engine_(std::make_unique<Features::SimulatedMovementManager>(status_, store_, store_, *ticks_)),
      group_(std::make_unique<SimulatedDadazADeviceFeatureGroup>(store_, status_, *engine_, *ticks_)),
      info_(SimulatedDeviceInfo::Make(Constants::DeviceType, ModelNumber(store_.GetHardwareInfo()),
                                      std::string(Constants::DeviceTypeDescription), serialNumber)) {
    SetActuator(stage.GetPartNumber());
}

SimulatedDadazA::~SimulatedDadazA() {
    engine_.reset();
    group_.reset();
}

void SimulatedDadazA::InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                               MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                               std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
    group_->Initialize(remoteAddress, remoteChannel, std::move(stream));
}

void SimulatedDadazA::ProcessPacket(const std::vector<std::byte>& packet) { group_->ProcessPacket(packet); }

}  // namespace Corvelin::MotionControl::Simulation::Devices
