#include "transport/datastreams/ipv4datastream.h"

#include <utility>

#include "threading/lockguard.h"
#include "transport/datastreams/datastreamrelease.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

Ipv4DataStream::Ipv4DataStream(PacketFilters::PacketFilterType filterType,
                               const std::shared_ptr<PacketFilters::IPacketFilterFactory>& filterFactory,
                               const Utilities::NamedValues& components,
                               std::shared_ptr<Logging::IAddTextToLog> logger,
                               std::chrono::milliseconds recoveryInterval)
    // The base only keeps a reference to the socket built just after it.
    : Ipv4SocketDataStream(ownedSocket_, filterType, filterFactory, std::move(logger)),
      ownedSocket_(GetLogger()),
      recoveryInterval_(recoveryInterval) {
    SetNamesFrom(components);
    CreatePacketFilter();
    Open();
}

Ipv4DataStream::~Ipv4DataStream() {
    StopBackgroundRecovery();
    Close();
    ReleasePacketFilter();
}

std::string Ipv4DataStream::GetDataStreamTypeDisplayName() { return "IPv4"; }

bool Ipv4DataStream::IsOpen() { return IsMarkedOpen(); }

bool Ipv4DataStream::PrepareOpen() {
    if (!GetAddress()) {
        LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal, "Open aborted. Missing or invalid address");
        return false;
    }
    if (!GetPort()) {
        LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal, "Open aborted. Missing or invalid port");
        return false;
    }
    return true;
}

bool Ipv4DataStream::Connect(std::string& error) {
    bool succeeded = ownedSocket_.Create(error) && ownedSocket_.Configure(error);
    if (succeeded) {
        // Recovery being stopped interrupts the socket only while this flag
        // is up, and this side looks at cancelOpen_ after raising it and
        // again after connecting: so either the connect is woken or the
        // attempt is abandoned, and a reader never starts on an interrupted
        // socket.
        connecting_ = true;
        succeeded = !cancelOpen_ && ownedSocket_.ConnectTo(*GetAddress(), *GetPort(), ConnectTimeout);
        connecting_ = false;
        succeeded = succeeded && !cancelOpen_;
    }
    return succeeded;
}

bool Ipv4DataStream::AfterConnectionLost(bool recover) { return recover ? StartBackgroundRecovery() : true; }

void Ipv4DataStream::StopForRelease() {
    // Without the recovery lock: a start under way either sees the flag or
    // is stopped by the destructor, which runs next on another thread.
    recoveryDisabled_ = true;
    CancelOpen();
    recovery_.RequestStop();
    Ipv4SocketDataStream::StopForRelease();
}

bool Ipv4DataStream::StartBackgroundRecovery() {
    if (recoveryDisabled_) {
        return false;
    }
    std::lock_guard lock(recoveryMutex_);
    if (recoveryDisabled_) {
        return false;
    }
    if (recoveryRunning_) {
        // The loop may already have seen the stream open and be about to
        // end; it looks at this before it does.
        recoveryRequested_ = true;
        return true;
    }
    // The previous run has ended (or never was); collect its thread.
    recovery_.Shutdown();
    recovery_.Initialize(GetLogger(), "stream reconnect");
    cancelOpen_ = false;
    recoveryRequested_ = false;
    recoveryRunning_ = true;
    if (!recovery_.Start(&Ipv4DataStream::RunCommunicationsRecovery, this)) {
        recoveryRunning_ = false;
        // The system refused the thread for longer than the start asks:
        // asked for again, rather than the stream closed for good.
        if (!recoveryDisabled_) {
            OweReconnect(recoveryInterval_);
        }
        return false;
    }
    ReconnectStarted();
    if (recoveryDisabled_) {
        // Let go after the check above: its stop may have reached the run
        // before this one, and a run left going would reopen the connection
        // and keep the stream from ever being destroyed.
        CancelOpen();
        recovery_.RequestStop();
    }
    return true;
}

void Ipv4DataStream::StartOwedReconnect() { StartBackgroundRecovery(); }

void Ipv4DataStream::StopBackgroundRecovery() {
    {
        std::lock_guard lock(recoveryMutex_);
        recoveryDisabled_ = true;
    }
    // No start can begin now, so the worker is stopped without the lock,
    // which its loop takes briefly at its end.
    CancelOpen();
    recovery_.Shutdown();
}

void Ipv4DataStream::CancelOpen() {
    cancelOpen_ = true;
    if (connecting_) {
        ownedSocket_.Interrupt();
    }
}

void Ipv4DataStream::RunCommunicationsRecovery(void* stream) {
    auto* self = static_cast<Ipv4DataStream*>(stream);
    if (self == nullptr) {
        return;
    }
    // Keeps the stream whole while a reopen runs.
    const DataStreamRelease::Scope inside(*self);
    // The callbacks a reopen raises (80, 79) run on the stream's delivery.
    const Threading::CallbackDelivery::Mark handOver(self->GetCallbackDelivery());
    while (true) {
        const DataStreamRecovery recovery(self, self, self->recovery_, self->recoveryInterval_);
        std::lock_guard lock(self->recoveryMutex_);
        if (!self->recoveryRequested_ || self->recoveryDisabled_ || self->recovery_.IsCancelRequested()) {
            self->recoveryRunning_ = false;
            break;
        }
        // The connection failed again after the loop had seen it open.
        self->recoveryRequested_ = false;
    }
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
