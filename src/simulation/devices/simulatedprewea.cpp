/*
 * Assembles a one-channel piezo controller from a serial number and a tick source, and routes host
 * packets to its responders. Start values fill the store, the engine works on that store, and the
 * responder table is built last from references to the store, engine and ticks. A packet goes
 * through the responder group to responders that use the store or ask the engine to act, so the
 * two sides meet in the shared store. Construction order and the reversed teardown in the
 * destructor both matter, because these parts refer to each other without owning one another.
 */
#include "simulation/devices/simulatedprewea.h"

#include <string>
#include <utility>

#include "productidentity/preweaconstants.h"
#include "simulation/devices/simulatedpiezochannelcontroller.h"
#include "simulation/devices/simulatedpreweaconstants.h"
#include "simulation/devices/simulatedstagecontroller.h"
#include "simulation/features/piezo/simulatedautomaticpiezostatusupdatesdevicefeature.h"
#include "simulation/features/piezo/simulatedmaxtraveldevicefeature.h"
#include "simulation/features/piezo/simulatedoutputvoltagecontrolsourceparamsdevicefeature.h"
#include "simulation/features/piezo/simulatedoutputvoltagedevicefeature.h"
#include "simulation/features/piezo/simulatedoutputwaveformparamsgetterdevicefeature.h"
#include "simulation/features/piezo/simulatedpiezopositionloopparamsdevicefeature.h"
#include "simulation/features/piezo/simulatedpiezostatusbitsdevicefeature.h"
#include "simulation/features/piezo/simulatedpositioncontrolmodedevicefeature.h"
#include "simulation/features/piezo/simulatedpositiondevicefeature.h"
#include "simulation/features/piezo/simulatedpreweniosettingsparamsdevicefeature.h"
#include "simulation/features/piezo/simulatedpreweniotriggerparamsdevicefeature.h"
#include "simulation/features/piezo/simulatedprewenmmiparamsdevicefeature.h"
#include "simulation/features/piezo/simulatedzerodevicefeature.h"
#include "simulation/features/simulatedchannelenablestatedevicefeature.h"
#include "simulation/features/simulateddigitaloutputsdevicefeature.h"
#include "simulation/features/simulateddisconnectdevicefeature.h"
#include "simulation/features/simulatedhardwareinfodevicefeature.h"
#include "simulation/features/simulatedidentifydevicefeature.h"
#include "simulation/features/simulatedrestorefactorydefaultsdevicefeature.h"
#include "simulation/features/simulatedtesselmmilockstatedevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace F = Features;
namespace Pz = Features::Piezo;
using PreweAIdentity = MotionControl::Devices::Products::PreweAConstants;
using PreweAParts = SimulatedPreweA::Parts;
using PreweAResponder = std::unique_ptr<ISimulatedQelDeviceFeature>;

// The module digital outputs (0x0213 to 0x0215), not the rack ones.
constexpr std::uint16_t PreweADigitalOutputsVariant = 0;

// The registration table, in the product's order. Output voltage, position,
// mode and zero are the engine's requests; the engine writes the status the
// other responders read. Unlike the benchtop channel there is no maximum
// output voltage or slew rate.
constexpr SimulatedResponderRow<PreweAParts> PreweARows[] = {
    {"automatic status updates", &RespondOnStoreTicking<Pz::SimulatedAutomaticPiezoStatusUpdatesDeviceFeature, PreweAParts>},
    {"channel enable state", &RespondOnStore<F::SimulatedChannelEnableStateDeviceFeature, PreweAParts>},
    {"digital outputs",
     [](const PreweAParts& parts) -> PreweAResponder {
         // Written out as a lambda because this responder takes a second constructor argument,
         // which the shared helper templates are not given here. It captures nothing, so it still
         // converts to the plain function pointer a constexpr row can hold.
         return std::make_unique<F::SimulatedDigitalOutputsDeviceFeature>(parts.store, PreweADigitalOutputsVariant);
     }},
    {"disconnect", &RespondAlone<F::SimulatedDisconnectDeviceFeature, PreweAParts>},
    {"identify", &RespondAlone<F::SimulatedIdentifyDeviceFeature, PreweAParts>},
    {"hardware information", &RespondOnStore<F::SimulatedHardwareInfoDeviceFeature, PreweAParts>},
    {"input/output settings", &RespondOnStore<Pz::SimulatedPrewenIoSettingsParamsDeviceFeature, PreweAParts>},
    {"panel lock state", &RespondOnStore<F::SimulatedTesselMmiLockStateDeviceFeature, PreweAParts>},
    {"panel parameters", &RespondOnStore<Pz::SimulatedPrewenMmiParamsDeviceFeature, PreweAParts>},
    {"trigger input/output parameters", &RespondOnStore<Pz::SimulatedPrewenIoTriggerParamsDeviceFeature, PreweAParts>},
    {"maximum travel", &RespondOnStore<Pz::SimulatedMaxTravelDeviceFeature, PreweAParts>},
    {"output voltage", &RespondOnStoreAndPiezoEngine<Pz::SimulatedOutputVoltageDeviceFeature, PreweAParts>},
    {"output voltage control source", &RespondOnStore<Pz::SimulatedOutputVoltageControlSourceParamsDeviceFeature, PreweAParts>},
    {"output waveform parameters", &RespondOnStore<Pz::SimulatedOutputWaveformParamsGetterDeviceFeature, PreweAParts>},
    {"position loop parameters", &RespondOnStore<Pz::SimulatedPiezoPositionLoopParamsDeviceFeature, PreweAParts>},
    {"piezo status bits", &RespondOnStore<Pz::SimulatedPiezoStatusBitsDeviceFeature, PreweAParts>},
    {"position", &RespondOnStoreAndPiezoEngine<Pz::SimulatedPositionDeviceFeature, PreweAParts>},
    {"position control mode", &RespondOnStoreAndPiezoEngine<Pz::SimulatedPositionControlModeDeviceFeature, PreweAParts>},
    {"restore factory defaults", &RespondAlone<F::SimulatedRestoreFactoryDefaultsDeviceFeature, PreweAParts>},
    {"zero", &RespondOnPiezoEngine<Pz::SimulatedZeroDeviceFeature, PreweAParts>},
};

}  // namespace

// The span refers to a constant array with static storage, so it stays valid without any
// controller existing.
std::span<const SimulatedResponderRow<PreweAParts>> SimulatedPreweA::ResponderRows() { return PreweARows; }

// Only the serial number is used from the description; address, channel and identity come from
// constants.
SimulationCreation SimulatedPreweA::Create(const DescribedSimulation& described,
                                           const SimulatedControllerContext& context) {
    // Has to come before Make, since the constructor dereferences the tick source while building
    // the engine and the responders.
    if (!context.ticks) {
        return SimulationCreation::NoTickSource();
    }
    return {SimulatedQelDevice::Make<SimulatedPreweA>(described.serialNumber, context.ticks), {}};
}

// Members are initialised in the order the class declares them, and each step leans on the earlier
// ones: store_ needs initial_, engine_ needs store_ and ticks_, and responders_ needs all three.
// Reordering the declarations would bind references to objects not yet built. The ticks parameter
// is empty once moved from, which is why the later initialisers use *ticks_.
SimulatedPreweA::SimulatedPreweA(std::uint32_t serialNumber, std::shared_ptr<ISimulatedTickSource> ticks)
    : SimulatedQelDevice(serialNumber, SimulatedPreweAConstants::Address, SimulatedPreweAConstants::Channel),
      ticks_(std::move(ticks)),
      initial_(serialNumber),
      store_(initial_),
      engine_(std::make_unique<Features::Piezo::SimulatedPiezoStatusManager>(store_, store_, *ticks_)),
      responders_(std::make_unique<SimulatedResponderTable<PreweAParts>>(PreweARows,
                                                                         PreweAParts{store_, *engine_, *ticks_})),
      info_(SimulatedDeviceInfo::Make(PreweAIdentity::DeviceType,
                                      std::string(SimulatedPreweAConstants::HardwareInfo_PreweAPartNumber),
                                      std::string(PreweAIdentity::DeviceTypeDescription), serialNumber)) {}

SimulatedPreweA::~SimulatedPreweA() {
    // Left to itself, member destruction runs in reverse declaration order and would remove the
    // responders first, while the engine could still tick and write status. Until the next line
    // has run, the responders hold a reference to an engine that is gone, so their destructors
    // must not call it.
    engine_.reset();
    // The store and the tick source are destroyed after this body, so they are still there while
    // the responders shut down.
    responders_.reset();
}

// The constructor has no stream to offer, so the responders are built without one and receive it
// here, along with the sources of their remote address and channel.
void SimulatedPreweA::InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                               MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                               std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
    responders_->Group().Initialize(remoteAddress, remoteChannel, stream);
}

void SimulatedPreweA::ProcessPacket(const std::vector<std::byte>& packet) {
    // Passed on whole, with no decoding at this level. Support for another message is therefore
    // added as a row in the table and not as a case here.
    responders_->Group().ProcessPacket(packet);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
