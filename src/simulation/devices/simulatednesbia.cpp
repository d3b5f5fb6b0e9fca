/*
 * Assembles a simulated controller from two static tables, in which a row pairs a label with a
 * function that makes one responder from the parts it is handed. The constructor fills one Parts
 * for the head and one for each axis, so a single table type serves both with different stores.
 * InitializeDeviceFeatures then connects the responder groups to the stream, and ProcessPacket
 * offers a packet first to the head and then to the axes its channel ident names. Responders are
 * built on references to the stores and engines, so the order of building and of teardown both
 * matter.
 */
#include "simulation/devices/simulatednesbia.h"

#include <string>
#include <utility>

#include "productidentity/nesbiaconstants.h"
#include "protocol/qelmessageutilities.h"
#include "simulation/devices/simulatednesbiaconstants.h"
#include "simulation/features/piezo/simulatedautomaticorbisensestatusupdatesdevicefeature.h"
#include "simulation/features/piezo/simulatednesbinscandevicefeature.h"
#include "simulation/features/piezo/simulatedpiezopositionloopparamsdevicefeature.h"
#include "simulation/features/piezo/simulatedpositioncontrolmodedevicefeature.h"
#include "simulation/features/piezo/simulatedtrackingresponders.h"
#include "simulation/features/simulateddisconnectdevicefeature.h"
#include "simulation/features/simulatedhardwareinfodevicefeature.h"
#include "simulation/features/simulatedidentifydevicefeature.h"
#include "simulation/features/simulatedtesselmmilockstatedevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

using NesbiAParts = SimulatedNesbiA::Parts;
// ProcessPacket reads the channel ident only from packets of at least this many bytes.
constexpr std::size_t NesbiAHeaderLength = 6;
using NesbiAMade = std::unique_ptr<ISimulatedQelDeviceFeature>;
namespace Tracking = Features::Piezo::SimulatedTrackingResponders;
namespace NesbiAPiezo = Features::Piezo;

// The head's table, in the product's order.
constexpr SimulatedResponderRow<NesbiAParts> NesbiAHeadRows[] = {
    {"hardware information",
     [](const NesbiAParts& parts) -> NesbiAMade {
         // Head rows dereference parts.head without a check, so this table may only be built from
         // a Parts whose head is set. The axis and engine pointers are null there, and no head row
         // may use them.
         return std::make_unique<Features::SimulatedHardwareInfoDeviceFeature>(*parts.head);
     }},
    {"disconnect",
     [](const NesbiAParts&) -> NesbiAMade { return std::make_unique<Features::SimulatedDisconnectDeviceFeature>(); }},
    {"identify",
     [](const NesbiAParts&) -> NesbiAMade { return std::make_unique<Features::SimulatedIdentifyDeviceFeature>(); }},
    {"tracking mode", [](const NesbiAParts& parts) { return Tracking::Mode(*parts.head); }},
    {"tracking status", [](const NesbiAParts& parts) { return Tracking::Status(*parts.head); }},
    {"tracking status bits", [](const NesbiAParts& parts) { return Tracking::StatusBits(*parts.head); }},
    {"circle parameters", [](const NesbiAParts& parts) { return Tracking::CircleParams(*parts.head); }},
    {"tracking status updates",
     [](const NesbiAParts& parts) -> NesbiAMade {
         // Takes the ordinary tick source from Parts; the signal source goes only to the head's
         // store, so these updates and the signals they report can tick at different rates.
         return std::make_unique<NesbiAPiezo::SimulatedAutomaticOrbisenseStatusUpdatesDeviceFeature>(*parts.head,
                                                                                                   parts.ticks);
     }},
    {"amplifier range parameters", [](const NesbiAParts& parts) { return Tracking::TiaRangeParams(*parts.head); }},
    {"phase compensation parameters",
     [](const NesbiAParts& parts) { return Tracking::PhaseCompensationParams(*parts.head); }},
    {"trigger input/output parameters",
     [](const NesbiAParts& parts) { return Tracking::NesbinIoTriggerParams(*parts.head); }},
    {"circle home position", [](const NesbiAParts& parts) { return Tracking::CircleHomePositionParams(*parts.head); }},
    {"gain parameters", [](const NesbiAParts& parts) { return Tracking::GainParams(*parts.head); }},
    {"circle to home position", [](const NesbiAParts&) { return Tracking::CircleToHomePosition(); }},
    {"track threshold", [](const NesbiAParts& parts) { return Tracking::TrackThreshold(*parts.head); }},
    {"panel parameters", [](const NesbiAParts& parts) { return Tracking::NesbinMmiParams(*parts.head); }},
    {"older input/output settings", [](const NesbiAParts& parts) { return Tracking::UlvaroIoSettings(*parts.head); }},
    {"panel lock",
     [](const NesbiAParts& parts) -> NesbiAMade {
         return std::make_unique<Features::SimulatedTesselMmiLockStateDeviceFeature>(*parts.head);
     }},
    {"save parameters", [](const NesbiAParts&) { return Tracking::EepromParams(); }},
    {"circle diameter lookup table",
     [](const NesbiAParts& parts) { return Tracking::CircleDiameterLookupTable(*parts.head); }},
    {"X/Y scan",
     [](const NesbiAParts& parts) -> NesbiAMade {
         // Needs only the tick source: the scan neither reads nor changes the head's store.
         return std::make_unique<NesbiAPiezo::SimulatedNesbinScanDeviceFeature>(parts.ticks);
     }},
    {"feedback source", [](const NesbiAParts& parts) { return Tracking::FeedbackSource(*parts.head); }},
    {"circle diameter", [](const NesbiAParts& parts) { return Tracking::CircleDiameter(*parts.head); }},
};

// An axis's table: no hardware information, the head answers it once.
constexpr SimulatedResponderRow<NesbiAParts> NesbiAAxisRows[] = {
    {"position control mode",
     [](const NesbiAParts& parts) -> NesbiAMade {
         // The one row that needs the engine as well as the store, which is why the engines must
         // exist before the axis tables are built.
         return std::make_unique<NesbiAPiezo::SimulatedPositionControlModeDeviceFeature>(*parts.axis, *parts.engine);
     }},
    {"position loop",
     [](const NesbiAParts& parts) -> NesbiAMade {
         return std::make_unique<NesbiAPiezo::SimulatedPiezoPositionLoopParamsDeviceFeature>(*parts.axis);
     }},
};

}  // namespace

std::span<const SimulatedResponderRow<NesbiAParts>> SimulatedNesbiA::HeadResponderRows() { return NesbiAHeadRows; }

std::span<const SimulatedResponderRow<NesbiAParts>> SimulatedNesbiA::AxisResponderRows() { return NesbiAAxisRows; }

SimulationCreation SimulatedNesbiA::Create(const DescribedSimulation& described,
                                           const SimulatedControllerContext& context) {
    // Checked before anything is built, because the constructor dereferences both tick sources
    // without a check.
    if (!context.ticks) {
        return SimulationCreation::NoTickSource();
    }
    // With no signal source, both constructor arguments share the ordinary one, so signalTicks_ is
    // never null. The store still counts each tick as one signal period, whatever the real rate of
    // the source.
    return {SimulatedQelDevice::Make<SimulatedNesbiA>(described.serialNumber, context.ticks,
                                                      context.signalTicks ? context.signalTicks : context.ticks),
            {}};
}

// Members are initialised in the order of their declaration, so signalTicks_ is already set when
// store_ takes a reference from it. The store must be given the member, since the parameter has
// been moved from and is empty by then.
SimulatedNesbiA::SimulatedNesbiA(std::uint32_t serialNumber, std::shared_ptr<ISimulatedTickSource> ticks,
                                 std::shared_ptr<ISimulatedTickSource> signalTicks)
    : SimulatedQelDevice(serialNumber, SimulatedNesbiAConstants::Address, SimulatedNesbiAConstants::Channel),
      ticks_(std::move(ticks)),
      signalTicks_(std::move(signalTicks)),
      store_(serialNumber, *signalTicks_),
      axisChannels_{SimulatedRemoteChannel(SimulatedNesbiAConstants::Axis1Channel),
                    SimulatedRemoteChannel(SimulatedNesbiAConstants::Axis2Channel)},
      info_(SimulatedDeviceInfo::Make(MotionControl::Devices::Products::NesbiAConstants::DeviceType,
                                      std::string(MotionControl::Devices::Products::NesbiAConstants::PartNumber),
                                      std::string(MotionControl::Devices::Products::NesbiAConstants::DeviceTypeDescription),
                                      serialNumber)) {
    // Engines come first because the axis tables below copy their raw pointers into Parts. The
    // engine takes the same axis store for two of its parameters, so what it reads and what it
    // writes stay in one place.
    for (std::size_t i = 0; i < AxisCount; ++i) {
        engines_[i] =
            std::make_unique<Features::Piezo::SimulatedPiezoStatusManager>(axisStores_[i], axisStores_[i], *ticks_);
    }
    head_ = std::make_unique<SimulatedResponderTable<Parts>>(NesbiAHeadRows, Parts{*ticks_, &store_, nullptr, nullptr});
    for (std::size_t i = 0; i < AxisCount; ++i) {
        // Index 0 is the axis on channel bit 1 and index 1 the axis on bit 2; store, engine and
        // table always share the index. The head pointer is null, so an axis row must not use it.
        axes_[i] = std::make_unique<SimulatedResponderTable<Parts>>(
            NesbiAAxisRows, Parts{*ticks_, nullptr, &axisStores_[i], engines_[i].get()});
    }
}

// Left to the members' own destruction, the tables would go before the engines, since they are
// declared after them. No packet may be in ProcessPacket once this begins, because the tables it
// walks are being destroyed.
SimulatedNesbiA::~SimulatedNesbiA() {
    for (auto& engine : engines_) {
        engine.reset();
    }
    for (auto& axis : axes_) {
        axis.reset();
    }
    head_.reset();
}

void SimulatedNesbiA::InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                               MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                               std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
    head_->Group().Initialize(remoteAddress, remoteChannel, stream);
    for (std::size_t i = 0; i < AxisCount; ++i) {
        // Each axis gets its own channel object in place of the controller's, while address and
        // stream are shared. The pointer stays valid because axisChannels_ is a member declared
        // before axes_.
        axes_[i]->Group().Initialize(remoteAddress, &axisChannels_[i], stream);
    }
}

void SimulatedNesbiA::ProcessPacket(const std::vector<std::byte>& packet) {
    // The head sees the packet before the length check, so even a packet too short for an ident
    // reaches it.
    head_->Group().ProcessPacket(packet);
    if (packet.size() < NesbiAHeaderLength) {
        return;
    }
    const auto ident = std::to_integer<unsigned>(Utilities::QelMessageUtilities::ExtractChannelIdent(packet));
    for (std::size_t i = 0; i < AxisCount; ++i) {
        // Index i answers to bit 1 << i, which matches Axis1Channel (1) and Axis2Channel (2).
        // Ident 2, for example, fails the test at index 0 (2 & 1 is 0) and passes at index 1 (2 &
        // 2 is 2). Higher bits are ignored.
        if ((ident & (1U << i)) != 0) {
            axes_[i]->Group().ProcessPacket(packet);
        }
    }
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
