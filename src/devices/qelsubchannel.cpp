/*
 * Runs the life of one axis: binding it to its parent's stream, its connect steps, its shutdown,
 * and the channel it answers for. InitializeChannel and ShutdownChannel form a pair around one
 * atomic flag, so repeated calls do nothing and an axis can be initialised again after a shutdown.
 * The channel is kept apart from that, under its own mutex, and survives a shutdown.
 */
#include "devices/qelsubchannel.h"

#include <array>
#include <utility>

namespace Corvelin::MotionControl::Devices {

namespace {

// True only when every bit of `flag` is set: modes 0x50000 contain both 0x40000 and 0x10000.
bool IsModeSet(ZORV_OperatingMode modes, ZORV_OperatingMode flag) { return (modes & flag) == flag; }

}  // namespace

QelSubchannel::QelSubchannel(std::shared_ptr<IUnitProvider> unitProvider,
                             std::shared_ptr<Features::IDeviceFeatureGroup> group)
    : QelModuleOf(std::move(unitProvider), std::move(group)) {}

// Does nothing more when the product's destructor has already shut the axis down, as the flag is
// then clear.
QelSubchannel::~QelSubchannel() {
    try {
        QelSubchannel::ShutdownChannel();
    } catch (...) {
        // A destructor must not throw; the module's destructor still
        // unregisters from the stream.
    }
}

void QelSubchannel::InitializeChannel(std::optional<std::byte> address,
                                      std::shared_ptr<Logging::IAddTextToLog> logger,
                                      std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer,
                                      std::shared_ptr<Transport::DataStreams::IDataStream> stream) {
    if (initialized_.exchange(true)) {
        return;
    }
    // Copied before the next statement moves the parameter away; ShutdownChannel needs it to
    // unregister.
    distributer_ = distributer;
    InitializeModule(address, std::move(logger), std::move(distributer), std::move(stream));
}

ResultCode QelSubchannel::SetOperatingModes(ZORV_OperatingMode modes) {
    if (!IsModeSet(modes, ZORV_OperatingMode_DoNotAutoSetConnectedProduct)) {
        // Unlike the device's sequence, an axis without an identified stage
        // stops here.
        const ResultCode product = AutoSetConnectedProduct();
        // 1 means the axis lacks the feature, which is no failure: the parameter load still
        // follows. A result of 25 ends the sequence before it.
        if (ToUnderlying(product) > 1) {
            return product;
        }
    }
    if (IsModeSet(modes, ZORV_OperatingMode_DoNotLoadParamsOnConnect)) {
        return ResultCode::Success;
    }
    const ResultCode loaded = LoadDeviceParametersOnConnect();
    // A missing load feature (1) becomes 0, while 14, 15 and 16 are returned as they are.
    return ToUnderlying(loaded) > 1 ? loaded : ResultCode::Success;
}

void QelSubchannel::ShutdownChannel() {
    if (!initialized_.exchange(false)) {
        return;
    }
    // Nothing is sent, but the axis's polling stops with it.
    EndStatusPolling();
    if (const auto distributer = std::exchange(distributer_, nullptr)) {
        distributer->UnregisterPacketReceiver(static_cast<Transport::PacketFilters::IReceivePacket*>(this));
    }
    // The local shared pointer keeps the stream alive through both calls, as a provider must still
    // exist when it is unregistered.
    if (const auto stream = QelModule::GetDataStream()) {
        stream->UnregisterBytesWrittenHandler(this);
        UnregisterNotificationProvider(stream.get());
    }
    ClearMessageProcessors();
}

void QelSubchannel::SetRemoteChannel(std::byte channel) {
    std::lock_guard lock(channelMutex_);
    remoteChannel_ = channel;
}

bool QelSubchannel::GetRemoteChannel(std::byte& channel) {
    std::lock_guard lock(channelMutex_);
    if (!remoteChannel_) {
        return false;
    }
    channel = *remoteChannel_;
    return true;
}

bool QelSubchannel::GetLogicalChannelNumber(std::int64_t& channel) {
    std::byte ident{};
    // Works on a copy taken under the lock, so the scan below needs none.
    if (!GetRemoteChannel(ident)) {
        return false;
    }
    // Tested lowest bit first, so an ident with several bits names its first
    // channel.
    constexpr std::array<int, 4> ChannelBits{0x01, 0x02, 0x04, 0x08};
    // Ident 0x06 fails 0x01 at index 0 and matches 0x02 at index 1, giving channel 2; 0x10 matches
    // nothing and gives false.
    for (std::size_t index = 0; index < ChannelBits.size(); ++index) {
        if (byteUtilities_.AreBitsSet(std::to_integer<int>(ident), ChannelBits[index])) {
            channel = static_cast<std::int64_t>(index) + 1;
            return true;
        }
    }
    return false;
}

}  // namespace Corvelin::MotionControl::Devices
