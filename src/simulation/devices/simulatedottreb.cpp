/*
 * Builds a four-channel simulated controller from one main-unit store and table plus a store,
 * engine and table for each channel. The constructor makes all the engines first, because the main
 * unit's responders read every channel's status and each channel's responders need their own
 * engine. Packets are offered to all five responder groups, and the groups do the selecting.
 * Together the two tables cover 24 rows, 6 for the unit and 18 for a channel, with no row in both.
 */
#include "simulation/devices/simulatedottreb.h"

#include <string>
#include <utility>

#include "productidentity/ottrebconstants.h"
#include "simulation/devices/simulatedottrebconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

using OttreBIdentity = MotionControl::Devices::Products::OttreBConstants;
namespace OttreBMake = SimulatedTesselInertialResponders;

// The main unit's table, in the product's order.
constexpr SimulatedResponderRow<SimulatedTesselInertialParts> OttreBMainUnitRows[] = {
    {"inertial status updates", &OttreBMake::StatusUpdates},
    {"disconnect", &OttreBMake::Disconnect},
    {"hardware information", &OttreBMake::HardwareInfo},
    {"identify", &OttreBMake::Identify},
    {"channel enable", &OttreBMake::ChannelEnable},
    {"stage selection", &OttreBMake::StageSelect},
};

// A channel's table, in the product's order. No hardware information: the
// unit answers it once, with its own record.
constexpr SimulatedResponderRow<SimulatedTesselInertialParts> OttreBChannelRows[] = {
    {"conversion factors", &OttreBMake::ConversionFactors},
    {"end-of-move messages", &OttreBMake::EndOfMoveMessages},
    {"inertial status", &OttreBMake::Status},
    {"move absolute", &OttreBMake::MoveAbsolute},
    {"move relative", &OttreBMake::MoveRelative},
    {"move jog", &OttreBMake::MoveJog},
    {"move stop", &OttreBMake::MoveStop},
    {"move velocity", &OttreBMake::MoveVelocity},
    {"drive operations parameters", &OttreBMake::DriveOperationsParams},
    {"feedback signal parameters", &OttreBMake::FeedbackSignalParams},
    {"jog parameters", &OttreBMake::JogParams},
    {"panel parameters", &OttreBMake::MmiParams},
    {"PID parameters", &OttreBMake::PidParams},
    {"move absolute parameters", &OttreBMake::MoveAbsoluteParams},
    {"move relative parameters", &OttreBMake::MoveRelativeParams},
    {"trigger input/output parameters", &OttreBMake::IoTriggerParams},
    {"trigger parameters", &OttreBMake::TriggerParams},
    {"position counts", &OttreBMake::PositionCounts},
};

}  // namespace

std::span<const SimulatedResponderRow<SimulatedTesselInertialParts>> SimulatedOttreB::MainUnitResponderRows() {
    return OttreBMainUnitRows;
}

// One table serves all four channels: the constructor builds from it four times, so a row added
// here adds a responder to each channel.
std::span<const SimulatedResponderRow<SimulatedTesselInertialParts>> SimulatedOttreB::ChannelResponderRows() {
    return OttreBChannelRows;
}

SimulationCreation SimulatedOttreB::Create(const DescribedSimulation& described,
                                           const SimulatedControllerContext& context) {
    // Refused here because the constructor binds *ticks_ into every engine and every set of parts.
    if (!context.ticks) {
        return SimulationCreation::NoTickSource();
    }
    return {SimulatedQelDevice::Make<SimulatedOttreB>(described.serialNumber, context.ticks), {}};
}

// Each remote channel carries one bit, 1 shifted left by the array index: index 2 gives 4, which
// is channel 3. The ticks parameter is empty once ticks_ is initialised, so the body uses ticks_.
SimulatedOttreB::SimulatedOttreB(std::uint32_t serialNumber, std::shared_ptr<ISimulatedTickSource> ticks)
    : SimulatedQelDevice(serialNumber, SimulatedOttreBConstants::Address, SimulatedOttreBConstants::Channel),
      ticks_(std::move(ticks)),
      mainStore_(serialNumber),
      remoteChannels_{SimulatedRemoteChannel(std::byte{1}), SimulatedRemoteChannel(std::byte{2}),
                      SimulatedRemoteChannel(std::byte{4}), SimulatedRemoteChannel(std::byte{8})},
      info_(SimulatedDeviceInfo::Make(OttreBIdentity::DeviceType,
                                      std::string(SimulatedOttreBConstants::HardwareInfo_PartNumberFromFirmware),
                                      std::string(OttreBIdentity::DeviceTypeDescription), serialNumber)) {
    std::vector<Features::PiezoInertialMotor::IPiezoInertialMotorStatusReadOnlyStore*> statuses;
    for (std::size_t i = 0; i < ChannelCount; ++i) {
        // The first three arguments are the channel's own store, but the fourth is the unit's, so
        // one channel-enable mode governs all four engines.
        engines_[i] = std::make_unique<Engine>(channelStores_[i], channelStores_[i], channelStores_[i], &mainStore_,
                                               *ticks_);
        // Pushed in index order, so entry 0 is channel 1. The pointers stay valid because
        // channelStores_ is a member array that outlives the responders.
        statuses.push_back(&channelStores_[i]);
    }
    // The two nulls are the channel store and the engine, which the unit does not have. A row
    // moved here from the channel table would find neither.
    mainResponders_ = std::make_unique<SimulatedResponderTable<Parts>>(
        OttreBMainUnitRows, Parts{*ticks_, &mainStore_, &mainStore_, &mainStore_, statuses, nullptr, nullptr});
    for (std::size_t i = 0; i < ChannelCount; ++i) {
        // The reverse of the main unit's parts: no unit stores and an empty status list, only this
        // channel's store and engine. Rows that work on the unit's state therefore belong in the
        // main table.
        channelResponders_[i] = std::make_unique<SimulatedResponderTable<Parts>>(
            OttreBChannelRows, Parts{*ticks_, nullptr, nullptr, nullptr, {}, &channelStores_[i], engines_[i].get()});
    }
}

// The order is engines, channel responders, main responders. The stores and remoteChannels_ that
// they were given pointers to are destroyed only after this body ends.
SimulatedOttreB::~SimulatedOttreB() {
    for (auto& engine : engines_) {
        engine.reset();
    }
    for (auto& responders : channelResponders_) {
        responders.reset();
    }
    mainResponders_.reset();
}

void SimulatedOttreB::InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                               MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                               std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
    mainResponders_->Group().Initialize(remoteAddress, remoteChannel, stream);
    for (std::size_t i = 0; i < ChannelCount; ++i) {
        // The caller's remoteChannel goes to the main unit alone; each channel's group gets its
        // own entry instead, which is how it can tell its messages apart. All groups share the one
        // stream.
        channelResponders_[i]->Group().Initialize(remoteAddress, &remoteChannels_[i], stream);
    }
}

// Nothing here picks a target or stops after a match, so more than one group can act on the same
// packet.
void SimulatedOttreB::ProcessPacket(const std::vector<std::byte>& packet) {
    mainResponders_->Group().ProcessPacket(packet);
    for (auto& responders : channelResponders_) {
        responders->Group().ProcessPacket(packet);
    }
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
