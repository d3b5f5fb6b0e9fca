#include "transport/datastreams/ipv4socketdatastream.h"

#include <optional>
#include <utility>

#include "threading/deferredcallbacks.h"
#include "threading/lockguard.h"
#include "transport/datastreams/datastreamrelease.h"
#include "transport/datastreams/ipv4datastreamreader.h"
#include "transport/ipv4info.h"
#include "transport/transportutilities.h"
#include "utilities/boundedforlog.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

Ipv4SocketDataStream::Ipv4SocketDataStream(Ipv4Socket& socket, PacketFilters::PacketFilterType filterType,
                                           const std::shared_ptr<PacketFilters::IPacketFilterFactory>& filterFactory,
                                           std::shared_ptr<Logging::IAddTextToLog> logger)
    : DataStream(filterType, filterFactory, std::move(logger)),
      socket_(socket),
      turns_(GetCallbackDelivery(), [this] { return DataStreamRelease::HoldUnlessLetGo(*this); }) {}

std::string Ipv4SocketDataStream::GetDataStreamDisplayName() { return displayName_; }

std::string Ipv4SocketDataStream::GetMinimalTransportString(const std::string& /*transportString*/) {
    return minimalTransportString_;
}

bool Ipv4SocketDataStream::IsProviderOf(const Utilities::NamedValues& components) {
    // Another kind's transport is not read as TCP: a serial port's device
    // path in "port" is no malformed port number.
    const TransportType type = TransportUtilities(nullptr).GetTransportType(components);
    if (type != TransportType::Ipv4 && type != TransportType::None) {
        return false;
    }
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

void Ipv4SocketDataStream::Open() {
    // A consumer of 80 may close the last device on the stream.
    const DataStreamRelease::Scope inside(*this);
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
        if (!PrepareOpen()) {
            return;
        }
        reader_.Initialize(GetLogger(), "stream reader");

        std::string error;
        bool succeeded = Connect(error);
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
    // Without the lock, which a write on the new connection takes.
    if (opened && !reader_.AwaitBegun(ReaderBeginLimit)) {
        LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal,
                "Open " + displayName_ + " failed. Unable to start background task.");
        Close();
        return;
    }
    if (opened) {
        // Behind the previous connection's error, which may still wait for
        // the bytes read before it.
        turns_.AfterHandOver([this] { Notify(ZORV_NotificationId_DataStreamOpened, 0, 0); });
    }
}

bool Ipv4SocketDataStream::SupportsDiscoveryWithFilterType(PacketFilters::PacketFilterType /*filterType*/) {
    return true;
}

ResultCode Ipv4SocketDataStream::WriteBytes(const std::byte* bytes, unsigned count) {
    // A bytes-written handler, or a consumer of 79, may close the last
    // device on the stream.
    const DataStreamRelease::Scope inside(*this);
    if (!open_) {
        // A reconnect the system gave no thread for is asked for again.
        AskAgainForReconnect();
        return ResultCode::TransportClosed;
    }
    if (count == 0) {
        return ResultCode::Success;
    }
    if (bytes == nullptr) {
        return ResultCode::InvalidArgument;
    }
    ResultCode result = ResultCode::Success;
    std::optional<ReconnectAsk> errorClaimed;
    unsigned written = 0;
    {
        Threading::LockGuard lock(mutex_);
        if (!open_) {
            return ResultCode::TransportClosed;
        }
        std::string error;
        result = socket_.WriteBytes(bytes, count, error, written);
        if (result != ResultCode::Success) {
            LogLine(Logging::LogLevel::Error, Logging::LogCategory::Communication,
                    displayName_ + " TX failure: " + error);
        }
        LogBytesWritten(bytes, written);
        if (result == ResultCode::TransportError) {
            open_ = false;
            // The reader, woken by the close or meeting the drop itself,
            // asks again for the reconnect this path may find refused.
            errorClaimed.emplace(*this);
        }
    }
    // Outside the lock, as the other streams do: a handler may write again.
    NotifyBytesWritten(bytes, written);
    if (errorClaimed) {
        RunErrorPath(true);
    }
    return result;
}

void Ipv4SocketDataStream::Close() { Close(true); }

void Ipv4SocketDataStream::Close(bool reapReader) {
    // Wakes the reader at once, so it never waits out its read wait.
    socket_.Interrupt();
    // The reader's own error path closes too: it never waits for itself,
    // nor does a close inside a read on the delivery's thread wait for a
    // reader that may be waiting for that read (the next open, or the
    // destruction, reaps it; the interrupt has ended its loop).
    if (reapReader && !reader_.IsBodyThread() && !turns_.IsReadingOnThisThread()) {
        reader_.Shutdown();
    }
    turns_.Disconnect();
    Threading::LockGuard lock(mutex_);
    open_ = false;
    socket_.Close();
}

bool Ipv4SocketDataStream::HandleDataStreamError(bool recover) {
    const DataStreamRelease::Scope inside(*this);
    {
        Threading::LockGuard lock(mutex_);
        if (!open_) {
            return false;
        }
        open_ = false;
    }
    return RunErrorPath(recover);
}

void Ipv4SocketDataStream::ParseTransportNamedValues(const Utilities::NamedValues& components,
                                                     std::optional<std::string>& address,
                                                     std::optional<std::int32_t>& port) {
    Ipv4Info(GetLogger()).GetAddressAndPort(components, address, port);
}

bool Ipv4SocketDataStream::BuildMinimalTransportString(const std::string& address, std::int32_t port,
                                                       std::string& text) {
    text = address + ":" + std::to_string(port);
    return true;
}

void Ipv4SocketDataStream::SetNamesFrom(const Utilities::NamedValues& components) {
    ParseTransportNamedValues(components, address_, port_);
    if (address_ && port_) {
        BuildMinimalTransportString(*address_, *port_, minimalTransportString_);
        // Shown only in log lines, as every outside text there: bounded.
        displayName_ = Utilities::BoundedForLog(minimalTransportString_);
    }
}

void Ipv4SocketDataStream::StopForRelease() {
    // The reader ends at once, whatever it is doing.
    reader_.RequestStop();
    socket_.Interrupt();
    // The connection ends now, so the controller takes the next one at
    // once; the descriptor goes with the stream, once its reader has left.
    // The lock is never held across a callback.
    Threading::LockGuard lock(mutex_);
    open_ = false;
    socket_.Disconnect();
}

void Ipv4SocketDataStream::LogLine(Logging::LogLevel level, Logging::LogCategory category, const std::string& text) {
    if (const auto logger = GetLogger()) {
        logger->LogLine(level, category, "[" + GetDataStreamTypeDisplayName() + "] " + text);
    }
}

bool Ipv4SocketDataStream::StartBackgroundByteReader(std::string& error) {
    // A packet the previous connection cut off must not take this one's bytes.
    DropPartialPacket();
    turns_.Connect(
        socket_.GetHandle(), socket_.GetInterruptHandle(),
        [this](short /*events*/, std::byte* buffer, std::size_t capacity, std::size_t& count) {
            return ReadPending(buffer, capacity, count);
        },
        std::dynamic_pointer_cast<IByteReceiver>(GetPacketFilter()));
    if (!reader_.Start(&Ipv4SocketDataStream::RunByteStreamReader, this)) {
        turns_.Disconnect();
        error = "Unable to start background task.";
        return false;
    }
    return true;
}

bool Ipv4SocketDataStream::RunErrorPath(bool recover) {
    LogLine(Logging::LogLevel::Error, Logging::LogCategory::Communication,
            displayName_ + " Communications Error Detected");
    // Nothing of this connection is read from here on, so no status comes
    // after its error: a read under way has its hand-over marked by the time
    // this returns, and the error waits for it. Otherwise another reading
    // thread, woken before the failure and late to its lock (behind a long
    // hand-over, or on a loaded machine), would read on past it.
    turns_.Disconnect();
    // Behind every byte read before it: a thread handing read bytes over
    // (this one, whose write inside the receiver met the failure, or
    // another) raises it once it has. Raised where the stream's own threads
    // raise theirs, whichever thread met the failure (an application's
    // write, say).
    turns_.AfterHandOver([this] {
        const Threading::DeferredCallbacks::HandOver onDelivery(GetCallbackDelivery());
        Notify(ZORV_NotificationId_DataStreamError, 0, 0);
    });
    // The reader is left to end by itself, whichever thread runs this: it
    // then asks for a reconnect the system gives no thread for (the next
    // open, or the destruction, reaps it).
    Close(false);
    return AfterConnectionLost(recover);
}

void Ipv4SocketDataStream::RunByteStreamReader(void* stream) {
    auto* self = static_cast<Ipv4SocketDataStream*>(stream);
    if (self == nullptr) {
        return;
    }
    // Keeps the stream whole while the reader and its error path run.
    const DataStreamRelease::Scope inside(*self);
    // The callbacks they raise run on the stream's delivery, never here:
    // the reader never waits for application code.
    const Threading::CallbackDelivery::Mark handOver(self->GetCallbackDelivery());
    int exitCode = 0;
    {
        // The reader (and its hold on the packet filter) is gone before the
        // error path runs.
        Ipv4DataStreamReader reader(self->socket_, self->turns_, self->reader_, self->GetLogger());
        exitCode = reader.GetExitCode();
    }
    if (exitCode == 1) {
        self->HandleDataStreamError(true);
    }
    // Nothing else may send on the closed stream (a device only pushed
    // statuses): a reconnect refused a thread is asked for from here,
    // whichever thread met the drop (this one, or a write whose error path
    // ended this loop).
    self->AskAgainWhileOwed(self->reader_);
}

bool Ipv4SocketDataStream::ReadPending(std::byte* buffer, std::size_t capacity, std::size_t& count) {
    std::string error;
    unsigned received = 0;
    const ResultCode result = socket_.ReadPending(buffer, static_cast<unsigned>(capacity), error, received);
    count = received;
    if (result == ResultCode::Success) {
        return true;
    }
    // A stream that is closing interrupts the socket first; whatever the
    // read then reports is the close, not a failure.
    if (!socket_.IsInterrupted()) {
        if (const auto logger = GetLogger()) {
            logger->LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal, error);
        }
    }
    return false;
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
