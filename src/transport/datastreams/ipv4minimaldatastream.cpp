#include "transport/datastreams/ipv4minimaldatastream.h"

#include <utility>

#include "threading/lockguard.h"
#include "transport/datastreams/ipv4datastream.h"
#include "transport/datastreams/ipv4datastreamreader.h"
#include "transport/ipv4info.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

namespace {

// The stream whose reader runs on this thread: it never waits for itself.
thread_local const Ipv4MinimalDataStream* readerThreadOf = nullptr;

}  // namespace

Ipv4MinimalDataStream::Ipv4MinimalDataStream(Ipv4Socket& socket, PacketFilters::PacketFilterType filterType,
                                             const std::shared_ptr<PacketFilters::IPacketFilterFactory>& filterFactory,
                                             const Utilities::NamedValues& components,
                                             std::shared_ptr<Logging::IAddTextToLog> logger)
    : DataStream(filterType, filterFactory, std::move(logger)), socket_(socket) {
    ParseTransportNamedValues(components, address_, port_);
    if (address_ && port_) {
        Ipv4DataStream::BuildMinimalTransportString(*address_, *port_, minimalTransportString_);
        displayName_ = minimalTransportString_;
    }
    CreatePacketFilter();
    Open();
}

Ipv4MinimalDataStream::~Ipv4MinimalDataStream() {
    Close();
    ReleasePacketFilter();
}

std::string Ipv4MinimalDataStream::GetDataStreamDisplayName() { return displayName_; }

std::string Ipv4MinimalDataStream::GetDataStreamTypeDisplayName() { return "IPv4Minimal"; }

std::string Ipv4MinimalDataStream::GetMinimalTransportString(const std::string& /*transportString*/) {
    return minimalTransportString_;
}

bool Ipv4MinimalDataStream::IsOpen() { return open_ && socket_.IsOpen(); }

bool Ipv4MinimalDataStream::IsProviderOf(const Utilities::NamedValues& components) {
    std::optional<std::string> address;
    std::optional<std::int32_t> port;
    ParseTransportNamedValues(components, address, port);
    if (!address || !port) {
        return false;
    }
    std::string text;
    Ipv4DataStream::BuildMinimalTransportString(*address, *port, text);
    return text == minimalTransportString_;
}

void Ipv4MinimalDataStream::Open() {
    if (open_) {
        return;
    }
    // Reap a reader that ended with an error, outside the lock its error
    // path may need.
    reader_.Shutdown();

    bool opened = false;
    {
        Threading::LockGuard lock(mutex_);
        if (open_) {
            return;
        }
        reader_.Initialize(GetLogger());
        std::string error;
        bool succeeded = false;
        // A socket closed by an earlier error (or by its creator) has nothing
        // to read: reporting it as opened would be false.
        if (socket_.IsOpen()) {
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

bool Ipv4MinimalDataStream::SupportsDiscoveryWithFilterType(PacketFilters::PacketFilterType /*filterType*/) {
    return true;
}

ResultCode Ipv4MinimalDataStream::WriteBytes(const std::byte* bytes, unsigned count) {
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
        RunErrorPath();
    }
    return result;
}

void Ipv4MinimalDataStream::Close() {
    socket_.Interrupt();
    if (readerThreadOf != this) {
        reader_.Shutdown();
    }
    Threading::LockGuard lock(mutex_);
    open_ = false;
    socket_.Close();
}

bool Ipv4MinimalDataStream::HandleDataStreamError(bool /*recover*/) {
    {
        Threading::LockGuard lock(mutex_);
        if (!open_) {
            return false;
        }
        open_ = false;
    }
    RunErrorPath();
    return true;
}

void Ipv4MinimalDataStream::ParseTransportNamedValues(const Utilities::NamedValues& components,
                                                      std::optional<std::string>& address,
                                                      std::optional<std::int32_t>& port) {
    Ipv4Info(GetLogger()).GetAddressAndPort(components, address, port);
}

bool Ipv4MinimalDataStream::StartBackgroundByteReader(std::string& error) {
    if (!reader_.Start(&Ipv4MinimalDataStream::RunByteStreamReader, this)) {
        error = "Unable to start background task.";
        return false;
    }
    return true;
}

void Ipv4MinimalDataStream::RunErrorPath() {
    LogLine(Logging::LogLevel::Error, Logging::LogCategory::Communication,
            displayName_ + " Communications Error Detected");
    Notify(ZORV_NotificationId_DataStreamError, 0, 0);
    Close();
}

void Ipv4MinimalDataStream::LogLine(Logging::LogLevel level, Logging::LogCategory category, const std::string& text) {
    if (const auto logger = GetLogger()) {
        logger->AddTextToLog(level, category, "[" + GetDataStreamTypeDisplayName() + "] " + text);
    }
}

void Ipv4MinimalDataStream::RunByteStreamReader(void* stream) {
    auto* self = static_cast<Ipv4MinimalDataStream*>(stream);
    if (self == nullptr) {
        return;
    }
    readerThreadOf = self;
    int exitCode = 0;
    {
        Ipv4DataStreamReader reader(self->socket_,
                                    std::dynamic_pointer_cast<IByteReceiver>(self->GetPacketFilter()),
                                    self->reader_, self->GetLogger());
        exitCode = reader.GetExitCode();
    }
    if (exitCode == 1) {
        self->HandleDataStreamError(false);
    }
    readerThreadOf = nullptr;
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
