/*
 * Simulates a three-channel inertial stage controller as one main unit and three channels, each
 * side with its own store and responder table. Create checks the description and finds the stages;
 * the constructor builds each channel's store, status and engine, and only then the tables that
 * refer to them. A packet reaches the main unit first and then the channels its ident bits select.
 * The main unit's responders also work across the channels, through lists of the three engines and
 * status stores, and the engines in turn read the main unit's store.
 */
#include "simulation/devices/simulatedzubrb.h"

#include <string>
#include <utility>

#include "protocol/qelmessageutilities.h"
#include "simulation/devices/simulatedstagecontroller.h"
#include "simulation/features/piezoinertialmotor/simulatedautomaticpiezoinertialmotorstatusupdatesdevicefeature.h"
#include "simulation/features/piezoinertialmotor/simulatedinertialparamsdevicefeature.h"
#include "simulation/features/simulateddisconnectdevicefeature.h"
#include "simulation/features/simulatedhardwareinfodevicefeature.h"
#include "simulation/features/simulatedidentifydevicefeature.h"
#include "simulation/features/simulatedmovesyncarraydevicefeature.h"
#include "simulation/features/simulatedmovesyncparamsdevicefeature.h"
#include "simulation/features/simulatedmovesyncstartdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

using ZubrBMainParts = SimulatedZubrB::MainUnitParts;
using ZubrBMade = std::unique_ptr<ISimulatedQelDeviceFeature>;
namespace ZubrBChannelMake = SimulatedInertialStageResponders;
namespace ZubrBInertial = Features::PiezoInertialMotor;
using ZubrBIdentity = MotionControl::Devices::Products::ZubrBConstants;
// The least number of bytes a packet must have before its channel ident is read.
constexpr std::size_t ZubrBHeaderLength = 6;

// The main unit's table, in the product's order.
constexpr SimulatedResponderRow<ZubrBMainParts> ZubrBMainRows[] = {
    {"inertial status updates",
     [](const ZubrBMainParts& parts) -> ZubrBMade {
         // One responder reports for the whole unit: the list holds the channel stores in the
         // order of channels 1 to 3.
         return std::make_unique<ZubrBInertial::SimulatedAutomaticPiezoInertialMotorStatusUpdatesDeviceFeature>(
             parts.statuses, parts.ticks);
     }},
    {"disconnect", &RespondAlone<Features::SimulatedDisconnectDeviceFeature, ZubrBMainParts>},
    {"hardware information", &RespondOnStore<Features::SimulatedHardwareInfoDeviceFeature, ZubrBMainParts>},
    {"identify", &RespondAlone<Features::SimulatedIdentifyDeviceFeature, ZubrBMainParts>},
    {"move-sync array", &RespondOnStore<Features::SimulatedMoveSyncArrayDeviceFeature, ZubrBMainParts>},
    {"move-sync parameters", &RespondOnStore<Features::SimulatedMoveSyncParamsDeviceFeature, ZubrBMainParts>},
    {"move-sync start",
     [](const ZubrBMainParts& parts) -> ZubrBMade {
         // The start needs both sides: the engines that will move, and the main unit's store with
         // the move-sync records.
         return std::make_unique<Features::SimulatedMoveSyncStartDeviceFeature>(parts.engines, parts.store);
     }},
    {"Ethernet parameters",
     [](const ZubrBMainParts& parts) -> ZubrBMade {
         using Store = ZubrBInertial::IPiezoInertialMotorEthernetParamsStore;
         // Converts the main unit's store to its Ethernet interface, so that the pointer matches
         // the Store type of the getter and setter passed below.
         Store* store = &parts.store;
         return ZubrBInertial::MakeInertialParamsResponder<ZORV_PZIM_EthernetParams, Store>(
             ZubrBInertial::InertialSubMessages::EthernetParams, true, store, &Store::GetEthernetParams,
             &Store::SetEthernetParams);
     }},
};

// A channel's table: the single-channel controller's channel responders
// without the unit-wide ones, which the main unit answers once.
constexpr SimulatedResponderRow<SimulatedInertialStageParts> ZubrBChannelRows[] = {
    {"channel enable state", &ZubrBChannelMake::ChannelEnableState},
    {"move home", &ZubrBChannelMake::MoveHome},
    {"move stop", &ZubrBChannelMake::MoveStop},
    {"position control mode", &ZubrBChannelMake::PositionControlMode},
    {"persist parameters", &ZubrBChannelMake::PersistParams},
    {"abnormal move detection parameters", &ZubrBChannelMake::AbnormalMoveDetectionParams},
    {"amplifier output parameters", &ZubrBChannelMake::AmplifierOutputParams},
    {"closed-loop move parameters", &ZubrBChannelMake::ClosedLoopMoveParams},
    {"closed-loop parameters", &ZubrBChannelMake::ClosedLoopParams},
    {"current position", &ZubrBChannelMake::CurrentPosition},
    {"external trigger configuration", &ZubrBChannelMake::ExternalTriggerConfig},
    {"external trigger parameters", &ZubrBChannelMake::ExternalTriggerParams},
    {"jog parameters", &ZubrBChannelMake::JogParams},
    {"move jog", &ZubrBChannelMake::MoveJog},
    {"move start", &ZubrBChannelMake::MoveStart},
    {"open-loop move parameters", &ZubrBChannelMake::OpenLoopMoveParams},
    {"pulse-parameter acquisition", &ZubrBChannelMake::PulseParaAcquire},
    {"inertial status", &ZubrBChannelMake::Status},
    {"trigger target position", &ZubrBChannelMake::TriggerTargetPosition},
    {"stage axis parameters", &ZubrBChannelMake::StageAxisParams},
    {"universal status bits", &ZubrBChannelMake::UniversalStatusBits},
};

}  // namespace

std::span<const SimulatedResponderRow<SimulatedZubrB::MainUnitParts>> SimulatedZubrB::MainUnitResponderRows() {
    return ZubrBMainRows;
}

std::span<const SimulatedResponderRow<SimulatedInertialStageParts>> SimulatedZubrB::ChannelResponderRows() {
    return ZubrBChannelRows;
}

SimulationCreation SimulatedZubrB::Create(const DescribedSimulation& described,
                                          const SimulatedControllerContext& context) {
    // The constructor dereferences the tick source for every engine, so a missing one has to be
    // refused here.
    if (!context.ticks) {
        return SimulationCreation::NoTickSource();
    }
    // The count must match exactly: two or four entries are both refused. This also keeps the
    // channels[i] index below within range.
    if (described.channels.size() != ChannelCount) {
        return SimulationCreation::Refused("three channels are needed");
    }
    Stages stages{};
    for (std::size_t i = 0; i < ChannelCount; ++i) {
        // Only the stage's address is kept, so the stage must live until Make has returned; the
        // constructor reads it and holds no pointer afterwards.
        stages[i] = &SimulatedInertialStageFor(described, described.channels[i].actuatorType, context);
    }
    return {SimulatedQelDevice::Make<SimulatedZubrB>(described.serialNumber, stages, context.ticks), {}};
}

// The idents are listed one by one, so a different ChannelCount needs this list changed too. The
// main unit and idents are built before the body runs, because the engines take their addresses
// there.
SimulatedZubrB::SimulatedZubrB(std::uint32_t serialNumber, const Stages& stages,
                               std::shared_ptr<ISimulatedTickSource> ticks)
    : SimulatedQelDevice(serialNumber, SimulatedZubrBConstants::Address, SimulatedZubrBConstants::Channel),
      ticks_(std::move(ticks)),
      mainUnit_(serialNumber),
      idents_{SimulatedRemoteChannel(SimulatedZubrBConstants::ChannelIdents[0]),
              SimulatedRemoteChannel(SimulatedZubrBConstants::ChannelIdents[1]),
              SimulatedRemoteChannel(SimulatedZubrBConstants::ChannelIdents[2])},
      info_(SimulatedDeviceInfo::Make(ZubrBIdentity::DeviceType,
                                      std::string(SimulatedZubrBConstants::HarwareInfo_PartNumberFromFirmware),
                                      std::string(ZubrBIdentity::DeviceTypeDescription), serialNumber)) {
    // Both lists hold plain pointers that own nothing; the arrays stores_ and engines_ keep the
    // objects alive.
    std::vector<Features::ISimulatedMovementManager*> engines;
    std::vector<ZubrBInertial::IPiezoInertialMotorStatusReadOnlyStore*> statuses;
    for (std::size_t i = 0; i < ChannelCount; ++i) {
        // The unit's identity lives in the main unit; a channel's record is
        // all zero.
        stores_[i] = std::make_unique<SimulatedPiezoInertialMotorChannelStateStore>(*stages[i], ZORV_HardwareInfo{});
        SimulatedPiezoInertialMotorChannelStateStore& store = *stores_[i];
        statuses_[i] = std::make_unique<Features::SimulatedUniversalStatusStore>(store);
        // Each engine gets its own ident and store but the same main unit, passed twice for two
        // separate roles. The ident tells the engine which part of a synchronised move is its own.
        engines_[i] = std::make_unique<Engine>(
            Engine::Stores{store, store, &idents_[i], &mainUnit_, &mainUnit_, store, store, store, store}, *ticks_);
        engines.push_back(engines_[i].get());
        statuses.push_back(&store);
    }
    // This must follow the loop, since the lists are complete only then. They are moved into the
    // parts and must not be used below this point.
    mainResponders_ = std::make_unique<SimulatedResponderTable<MainUnitParts>>(
        ZubrBMainRows, MainUnitParts{*ticks_, mainUnit_, std::move(engines), std::move(statuses)});
    for (std::size_t i = 0; i < ChannelCount; ++i) {
        channelResponders_[i] = std::make_unique<SimulatedResponderTable<ChannelParts>>(
            ZubrBChannelRows, ChannelParts{*ticks_, *stores_[i], *engines_[i], *statuses_[i], {}});
    }
}

// The engines are reset first, and all three of them before any responder, because the main unit's
// table refers to every engine and not just one. Default destruction would run the other way, from
// the channel tables back to the engines. The stores, idents and main unit are declared earlier
// and outlast all of these.
SimulatedZubrB::~SimulatedZubrB() {
    for (auto& engine : engines_) {
        engine.reset();
    }
    for (auto& channel : channelResponders_) {
        channel.reset();
    }
    mainResponders_.reset();
}

void SimulatedZubrB::InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                              MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                              std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
    mainResponders_->Group().Initialize(remoteAddress, remoteChannel, stream);
    for (std::size_t i = 0; i < ChannelCount; ++i) {
        // Each channel's group gets its own ident in place of the unit's channel, while the
        // address and stream are shared with the main unit. The ident is a member, so its address
        // stays good for the controller's life.
        channelResponders_[i]->Group().Initialize(remoteAddress, &idents_[i], stream);
    }
}

// The main unit sees every packet, whatever its ident and even if it is too short for the
// channels.
void SimulatedZubrB::ProcessPacket(const std::vector<std::byte>& packet) {
    mainResponders_->Group().ProcessPacket(packet);
    // Without this check the ident would be taken from a packet that may not contain it.
    if (packet.size() < ZubrBHeaderLength) {
        return;
    }
    // Channel n takes only what its ident bit names: a home for axis 2
    // must not home axes 1 and 3.
    const std::byte ident = Utilities::QelMessageUtilities::ExtractChannelIdent(packet);
    // The idents are 1, 2 and 4, tested as bits. Ident 2 reaches channel 2 alone, ident 5 reaches
    // channels 1 and 3 in that order, and ident 0 reaches none. The loop does not stop at the
    // first match, so one packet can serve several channels.
    for (std::size_t i = 0; i < ChannelCount; ++i) {
        if ((ident & SimulatedZubrBConstants::ChannelIdents[i]) != std::byte{0}) {
            channelResponders_[i]->Group().ProcessPacket(packet);
        }
    }
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
