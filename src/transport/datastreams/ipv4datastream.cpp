#include "transport/datastreams/ipv4datastream.h"

#include <utility>

#include "threading/lockguard.h"
#include "transport/datastreams/ipv4datastreamreader.h"
#include "transport/ipv4info.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

namespace {

// The stream whose reader, or recovery worker, runs on this thread. A stream
// never waits for its own worker from that worker's thread.
thread_local const Ipv4DataStream* readerThreadOf = nullptr;
thread_local const Ipv4DataStream* recoveryThreadOf = nullptr;

}  // namespace

Ipv4DataStream::Ipv4DataStream(PacketFilters::PacketFilterType filterType,
                               const std::shared_ptr<PacketFilters::IPacketFilterFactory>& filterFactory,
                               const Utilities::NamedValues& components,
                               std::shared_ptr<Logging::IAddTextToLog> logger,
                               std::chrono::milliseconds recoveryInterval)
    : DataStream(filterType, filterFactory, std::move(logger)),
      socket_(GetLogger()),
      recoveryInterval_(recoveryInterval) {
    ParseTransportNamedValues(components, address_, port_);
    if (address_ && port_) {
        BuildMinimalTransportString(*address_, *port_, minimalTransportString_);
        displayName_ = minimalTransportString_;
    }
    CreatePacketFilter();
    Open();
}

Ipv4DataStream::~Ipv4DataStream() {
    StopBackgroundRecovery();
    Close();
    ReleasePacketFilter();
}

std::string Ipv4DataStream::GetDataStreamDisplayName() { return displayName_; }

std::string Ipv4DataStream::GetDataStreamTypeDisplayName() { return "IPv4"; }

std::string Ipv4DataStream::GetMinimalTransportString(const std::string& /*transportString*/) {
    return minimalTransportString_;
}

bool Ipv4DataStream::IsOpen() { return open_; }

bool Ipv4DataStream::IsProviderOf(const Utilities::NamedValues& components) {
    std::optional<std::string> address;
    std::optional<std::int32_t> port;
    ParseTransportNamedValues(components, address, port);
    if (!address || !port) {
        return false;
    }
    std::string text;
    BuildMinimalTransportString(*address, *port, text);
    return text == minimalTransportString_;
}

void Ipv4DataStream::Open() {
    if (open_) {
        return;
    }
    // Reap the reader of the previous connection before taking the lock:
    // its error path may still be on its way out and need the lock.
    reader_.Shutdown();

    bool opened = false;
    {
        Threading::LockGuard lock(mutex_);
        if (open_) {
            return;
        }
        if (!address_) {
            LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal,
                    "Open aborted. Missing or invalid address");
            return;
        }
        if (!port_) {
            LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal, "Open aborted. Missing or invalid port");
            return;
        }
        reader_.Initialize(GetLogger());

        std::string error;
        bool succeeded = socket_.Create(error) && socket_.Configure(error);
        if (succeeded) {
            // Recovery being stopped interrupts the socket only while this
            // flag is up, and this side looks at cancelOpen_ after raising it
            // and again after connecting: so either the connect is woken or
            // the attempt is abandoned, and a reader never starts on an
            // interrupted socket.
            connecting_ = true;
            succeeded = !cancelOpen_ && socket_.ConnectTo(*address_, *port_, ConnectTimeout);
            connecting_ = false;
            succeeded = succeeded && !cancelOpen_;
        }
        if (succeeded) {
            // Open before the reader runs: a read that fails at once must
            // find the connection open to take the error path.
            open_ = true;
            succeeded = StartBackgroundByteReader(error);
            open_ = succeeded;
        }
        if (succeeded) {
            LogLine(Logging::LogLevel::Information, Logging::LogCategory::Internal, "Opened " + displayName_);
            opened = true;
        } else {
            if (!error.empty()) {
                error.insert(0, " ");
            }
            LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal,
                    "Open " + displayName_ + " failed." + error);
            Close();
        }
    }
    if (opened) {
        Notify(ZORV_NotificationId_DataStreamOpened, 0, 0);
    }
}

bool Ipv4DataStream::SupportsDiscoveryWithFilterType(PacketFilters::PacketFilterType /*filterType*/) { return true; }

ResultCode Ipv4DataStream::WriteBytes(const std::byte* bytes, unsigned count) {
    if (!open_) {
        return ResultCode::TransportClosed;
    }
    if (count == 0) {
        return ResultCode::Success;
    }
    if (bytes == nullptr) {
        return ResultCode::InvalidArgument;
    }
    ResultCode result = ResultCode::Success;
    bool errorClaimed = false;
    {
        Threading::LockGuard lock(mutex_);
        if (!open_) {
            return ResultCode::TransportClosed;
        }
        std::string error;
        unsigned written = 0;
        result = socket_.WriteBytes(bytes, count, error, written);
        if (result != ResultCode::Success) {
            LogLine(Logging::LogLevel::Error, Logging::LogCategory::Communication,
                    displayName_ + " TX failure: " + error);
        }
        LogBytesWritten(bytes, written);
        if (result == ResultCode::TransportError) {
            open_ = false;
            errorClaimed = true;
        }
    }
    if (errorClaimed) {
        RunErrorPath(true);
    }
    return result;
}

void Ipv4DataStream::Close() {
    // Wakes the reader at once, so it never waits out its read wait.
    socket_.Interrupt();
    if (readerThreadOf != this) {
        reader_.Shutdown();
    }
    Threading::LockGuard lock(mutex_);
    open_ = false;
    socket_.Close();
}

bool Ipv4DataStream::HandleDataStreamError(bool recover) {
    {
        Threading::LockGuard lock(mutex_);
        if (!open_) {
            return false;
        }
        open_ = false;
    }
    return RunErrorPath(recover);
}

bool Ipv4DataStream::StartBackgroundRecovery() {
    if (recoveryDisabled_) {
        return false;
    }
    if (recoveryThreadOf == this) {
        // An error raised from inside a reopen (a consumer of 80 whose send
        // failed): the running loop sees the stream closed and tries again.
        return true;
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
    recovery_.Initialize(GetLogger());
    cancelOpen_ = false;
    recoveryRequested_ = false;
    recoveryRunning_ = true;
    if (!recovery_.Start(&Ipv4DataStream::RunCommunicationsRecovery, this)) {
        recoveryRunning_ = false;
        return false;
    }
    return true;
}

void Ipv4DataStream::ParseTransportNamedValues(const Utilities::NamedValues& components,
                                               std::optional<std::string>& address,
                                               std::optional<std::int32_t>& port) {
    Ipv4Info(GetLogger()).GetAddressAndPort(components, address, port);
}

bool Ipv4DataStream::BuildMinimalTransportString(const std::string& address, std::int32_t port, std::string& text) {
    text = address + ":" + std::to_string(port);
    return true;
}

bool Ipv4DataStream::StartBackgroundByteReader(std::string& error) {
    if (!reader_.Start(&Ipv4DataStream::RunByteStreamReader, this)) {
        error = "Unable to start background task.";
        return false;
    }
    return true;
}

void Ipv4DataStream::StopBackgroundRecovery() {
    {
        std::lock_guard lock(recoveryMutex_);
        recoveryDisabled_ = true;
    }
    // No start can begin now, so the worker is stopped without the lock,
    // which its loop takes briefly at its end.
    cancelOpen_ = true;
    if (connecting_) {
        socket_.Interrupt();
    }
    recovery_.Shutdown();
}

bool Ipv4DataStream::RunErrorPath(bool recover) {
    LogLine(Logging::LogLevel::Error, Logging::LogCategory::Communication,
            displayName_ + " Communications Error Detected");
    Notify(ZORV_NotificationId_DataStreamError, 0, 0);
    Close();
    return recover ? StartBackgroundRecovery() : true;
}

void Ipv4DataStream::LogLine(Logging::LogLevel level, Logging::LogCategory category, const std::string& text) {
    if (const auto logger = GetLogger()) {
        logger->AddTextToLog(level, category, "[" + GetDataStreamTypeDisplayName() + "] " + text);
    }
}

void Ipv4DataStream::RunByteStreamReader(void* stream) {
    auto* self = static_cast<Ipv4DataStream*>(stream);
    if (self == nullptr) {
        return;
    }
    readerThreadOf = self;
    int exitCode = 0;
    {
        // The reader (and its hold on the packet filter) is gone before the
        // error path runs.
        Ipv4DataStreamReader reader(self->socket_,
                                    std::dynamic_pointer_cast<IByteReceiver>(self->GetPacketFilter()),
                                    self->reader_, self->GetLogger());
        exitCode = reader.GetExitCode();
    }
    if (exitCode == 1) {
        self->HandleDataStreamError(true);
    }
    readerThreadOf = nullptr;
}

void Ipv4DataStream::RunCommunicationsRecovery(void* stream) {
    auto* self = static_cast<Ipv4DataStream*>(stream);
    if (self == nullptr) {
        return;
    }
    recoveryThreadOf = self;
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
    recoveryThreadOf = nullptr;
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
