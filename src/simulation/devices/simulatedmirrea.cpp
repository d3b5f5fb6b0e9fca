/*
 * Assembles a simulated solenoid controller and passes packets to its responders. Create refuses
 * without a tick source; otherwise the constructor builds the state store, then the engine on that
 * store, then the responders from the rows of MirreARows. Most responders that use state work on
 * the store directly, while the operating mode and the solenoid state go by way of the engine. The
 * engine and the responders only borrow the store and each other, so the order of building and of
 * teardown matters.
 */
#include "simulation/devices/simulatedmirrea.h"

#include <string>
#include <utility>

#include "productidentity/mirreaconstants.h"
#include "simulation/devices/simulatedmirreaconstants.h"
#include "simulation/features/simulatedautomaticsolenoidstatusupdatesdevicefeature.h"
#include "simulation/features/simulatedavmodesdevicefeature.h"
#include "simulation/features/simulatedchannelenablestatedevicefeature.h"
#include "simulation/features/simulatedhardwareinfodevicefeature.h"
#include "simulation/features/simulatedidentifydevicefeature.h"
#include "simulation/features/simulatedpersistparamsdevicefeature.h"
#include "simulation/features/simulatedsolenoidcycleparamsdevicefeature.h"
#include "simulation/features/simulatedsolenoidinterlockmodedevicefeature.h"
#include "simulation/features/simulatedsolenoidoperatingmodedevicefeature.h"
#include "simulation/features/simulatedsolenoidstatedevicefeature.h"
#include "simulation/features/simulatedsolenoidstatusbitsdevicefeature.h"
#include "simulation/features/simulatedsolenoidstatusdevicefeature.h"
#include "simulation/features/simulatedtesseliotriggerparamsdevicefeature.h"
#include "simulation/features/simulatedtesselmmiparamsdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace F = Features;
using MirreAIdentity = MotionControl::Devices::Products::MirreAConstants;
using MirreAParts = SimulatedMirreA::Parts;
using MirreAResponder = std::unique_ptr<ISimulatedQelDeviceFeature>;

// For features that need none of the controller's parts. The unused parameter keeps the signature
// the table's rows expect, so a pointer to this template can stand beside the lambdas.
template <class Feature>
MirreAResponder MirreAAlone(const MirreAParts&) {
    return std::make_unique<Feature>();
}
// Passes the whole store, which converts to whatever interface the feature's constructor takes. A
// feature that needs the engine or the ticks has a lambda in the table instead.
template <class Feature>
MirreAResponder MirreAOnStore(const MirreAParts& parts) {
    return std::make_unique<Feature>(parts.store);
}

// The registration table, in the product's order. The operating mode is
// stored through the engine, which wakes on a new mode; the state set is the
// engine's request.
constexpr SimulatedResponderRow<MirreAParts> MirreARows[] = {
    {"automatic status updates",
     [](const MirreAParts& parts) -> MirreAResponder {
         return std::make_unique<F::SimulatedAutomaticSolenoidStatusUpdatesDeviceFeature>(parts.store, parts.ticks);
     }},
    {"AV modes", &MirreAOnStore<F::SimulatedAvModesDeviceFeature>},
    {"channel enable state", &MirreAOnStore<F::SimulatedChannelEnableStateDeviceFeature>},
    {"hardware information", &MirreAOnStore<F::SimulatedHardwareInfoDeviceFeature>},
    {"identify", &MirreAAlone<F::SimulatedIdentifyDeviceFeature>},
    {"trigger input/output parameters", &MirreAOnStore<F::SimulatedTesselIoTriggerParamsDeviceFeature>},
    {"panel parameters", &MirreAOnStore<F::SimulatedTesselMmiParamsDeviceFeature>},
    {"persist parameters", &MirreAAlone<F::SimulatedPersistParamsDeviceFeature>},
    {"solenoid cycle parameters", &MirreAOnStore<F::SimulatedSolenoidCycleParamsDeviceFeature>},
    {"solenoid interlock mode", &MirreAOnStore<F::SimulatedSolenoidInterlockModeDeviceFeature>},
    {"solenoid operating mode",
     [](const MirreAParts& parts) -> MirreAResponder {
         return std::make_unique<F::SimulatedSolenoidOperatingModeDeviceFeature>(parts.engine);
     }},
    {"solenoid state",
     [](const MirreAParts& parts) -> MirreAResponder {
         return std::make_unique<F::SimulatedSolenoidStateDeviceFeature>(parts.engine, parts.store);
     }},
    {"solenoid status bits", &MirreAOnStore<F::SimulatedSolenoidStatusBitsDeviceFeature>},
    {"solenoid status", &MirreAOnStore<F::SimulatedSolenoidStatusDeviceFeature>},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const SimulatedResponderRow<MirreAParts>> SimulatedMirreA::ResponderRows() { return MirreARows; }

SimulationCreation SimulatedMirreA::Create(const DescribedSimulation& described,
                                           const SimulatedControllerContext& context) {
    // Tested before anything is built, because the constructor dereferences the pointer to make
    // the engine and the responders.
    if (!context.ticks) {
        return SimulationCreation::NoTickSource();
    }
    return {SimulatedQelDevice::Make<SimulatedMirreA>(described.serialNumber, context.ticks), {}};
}

// Members are initialized in the order the class declares them, whatever the order written here,
// and the engine and responders borrow what comes before them. `ticks` is moved from first and is
// null afterwards, so later initializers must use ticks_. The engine receives the one store four
// times, once per store parameter. MirreAParts holds only references: the temporary may go, but
// the objects it names must stay.
SimulatedMirreA::SimulatedMirreA(std::uint32_t serialNumber, std::shared_ptr<ISimulatedTickSource> ticks)
    : SimulatedQelDevice(serialNumber, SimulatedMirreAConstants::Address, SimulatedMirreAConstants::Channel),
      ticks_(std::move(ticks)),
      store_(serialNumber),
      engine_(std::make_unique<Features::SimulatedSolenoidStatusManager>(store_, store_, store_, store_, *ticks_)),
      responders_(std::make_unique<SimulatedResponderTable<MirreAParts>>(MirreARows,
                                                                         MirreAParts{store_, *engine_, *ticks_})),
      info_(SimulatedDeviceInfo::Make(MirreAIdentity::DeviceType,
                                      std::string(SimulatedMirreAConstants::HarwareInfo_PartNumberFromFirmware),
                                      std::string(MirreAIdentity::DeviceTypeDescription), serialNumber)) {}

// Left alone, the members would go in reverse order of declaration, responders_ before engine_;
// the explicit resets turn that round. Between the two lines some responders still refer to the
// engine that is gone, so no packet may be handled once destruction has begun. store_ and ticks_
// go after the body, when nothing here borrows them any longer.
SimulatedMirreA::~SimulatedMirreA() {
    engine_.reset();
    responders_.reset();
}

// Gives the whole group the same address, channel and stream. The constructor has already filled
// responders_, so the pointer is not tested.
void SimulatedMirreA::InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                               MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                               std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
    responders_->Group().Initialize(remoteAddress, remoteChannel, stream);
}

// No responder is chosen here; the group gets the packet unchanged.
void SimulatedMirreA::ProcessPacket(const std::vector<std::byte>& packet) {
    responders_->Group().ProcessPacket(packet);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
