#include "devices/qelsubchannel.h"

#include <array>
#include <utility>

namespace Corvelin::MotionControl::Devices {

namespace {

bool IsSet(ZORV_OperatingMode modes, ZORV_OperatingMode flag) { return (modes & flag) == flag; }

}  // namespace

QelSubchannel::QelSubchannel(std::shared_ptr<IUnitProvider> unitProvider) : QelModule(std::move(unitProvider)) {}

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
    distributer_ = distributer;
    InitializeModule(address, std::move(logger), std::move(distributer), std::move(stream));
}

ResultCode QelSubchannel::SetOperatingModes(ZORV_OperatingMode modes) {
    if (!IsSet(modes, ZORV_OperatingMode_DoNotAutoSetConnectedProduct)) {
        // Unlike the device's sequence, an axis without an identified stage
        // stops here.
        const ResultCode product = AutoSetConnectedProduct();
        if (ToUnderlying(product) > 1) {
            return product;
        }
    }
    if (IsSet(modes, ZORV_OperatingMode_DoNotLoadParamsOnConnect)) {
        return ResultCode::Success;
    }
    return ToUnderlying(LoadDeviceParameters()) > 1 ? ResultCode::LoadParamsError : ResultCode::Success;
}

void QelSubchannel::ShutdownChannel() {
    if (!initialized_.exchange(false)) {
        return;
    }
    if (const auto distributer = std::exchange(distributer_, nullptr)) {
        distributer->UnregisterPacketReceiver(static_cast<Transport::PacketFilters::IReceivePacket*>(this));
    }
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
    if (!GetRemoteChannel(ident)) {
        return false;
    }
    // Tested lowest bit first, so an ident with several bits names its first
    // channel.
    constexpr std::array<int, 4> ChannelBits{0x01, 0x02, 0x04, 0x08};
    for (std::size_t index = 0; index < ChannelBits.size(); ++index) {
        if (byteUtilities_.AreBitsSet(std::to_integer<int>(ident), ChannelBits[index])) {
            channel = static_cast<std::int64_t>(index) + 1;
            return true;
        }
    }
    return false;
}

// Pass-throughs to the module.

ResultCode QelSubchannel::AutoSetCalibration() { return QelModule::AutoSetCalibration(); }

ResultCode QelSubchannel::AutoSetConnectedProduct() { return QelModule::AutoSetConnectedProduct(); }

ResultCode QelSubchannel::GetDeviceDetail(const std::string& name, ZORV_DeviceDetail& detail) {
    return QelModule::GetDeviceDetail(name, detail);
}

std::shared_ptr<Transport::DataStreams::IDataStream> QelSubchannel::GetDataStream() {
    return QelModule::GetDataStream();
}

IDetails* QelSubchannel::GetIDetails() { return QelModule::GetIDetails(); }

IPacketHandlerRegistration* QelSubchannel::GetIPacketHandlerRegistration() {
    return QelModule::GetIPacketHandlerRegistration();
}

IPacketsTransceivedHandlerRegistration* QelSubchannel::GetIPacketsTransceivedHandlerRegistration() {
    return QelModule::GetIPacketsTransceivedHandlerRegistration();
}

IWritePacket* QelSubchannel::GetIWritePacket() { return QelModule::GetIWritePacket(); }

bool QelSubchannel::GetRemoteAddress(std::byte& address) { return QelModule::GetRemoteAddress(address); }

std::optional<std::string> QelSubchannel::GetUniqueId() { return QelModule::GetUniqueId(); }

void QelSubchannel::SetUniqueId(std::string uniqueId) { QelModule::SetUniqueId(std::move(uniqueId)); }

bool QelSubchannel::ProcessMessage(const std::vector<std::byte>& packet) { return QelModule::ProcessMessage(packet); }

ResultCode QelSubchannel::RegisterPacketHandler(ZORV_PacketCallback callback, std::uint32_t userData) {
    return QelModule::RegisterPacketHandler(callback, userData);
}

ResultCode QelSubchannel::UnregisterPacketHandler(ZORV_PacketCallback callback) {
    return QelModule::UnregisterPacketHandler(callback);
}

ResultCode QelSubchannel::RegisterPacketsTransceivedHandler(ZORV_PacketsTransceivedCallback callback,
                                                            std::uint32_t userData) {
    return QelModule::RegisterPacketsTransceivedHandler(callback, userData);
}

ResultCode QelSubchannel::UnregisterPacketsTransceivedHandler(ZORV_PacketsTransceivedCallback callback) {
    return QelModule::UnregisterPacketsTransceivedHandler(callback);
}

ResultCode QelSubchannel::WritePacket(const std::byte* packet, unsigned length) {
    return QelModule::WritePacket(packet, length);
}

void QelSubchannel::ReceivePacket(const std::byte* packet, unsigned length) {
    QelModule::ReceivePacket(packet, length);
}

}  // namespace Corvelin::MotionControl::Devices
