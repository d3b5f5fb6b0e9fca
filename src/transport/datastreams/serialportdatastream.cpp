#include "transport/datastreams/serialportdatastream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <new>
#include <utility>

#include "threading/waitdeadline.h"
#include "transport/datastreams/datastreamrelease.h"
#include "transport/datastreams/ibytereceiver.h"
#include "transport/datastreams/serialportdatastreamreader.h"
#include "transport/transportstring.h"
#include "transport/transportutilities.h"
#include "utilities/boundedforlog.h"
#include "utilities/escapedandquoted.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

namespace {

// The port that components name ("port", else the bare value); null when
// they name none.
const std::string* GivenPort(const Utilities::NamedValues& components) {
    auto entry = components.find(ComponentName_Port);
    if (entry == components.end()) {
        entry = components.find(ComponentName_Unnamed);
    }
    return entry == components.end() ? nullptr : &entry->second;
}

}  // namespace

SerialPortDataStream::LifecycleHold::LifecycleHold(SerialPortDataStream& stream, bool yieldToClose)
    : stream_(stream), held_(stream.AcquireLifecycle(yieldToClose)) {}

SerialPortDataStream::LifecycleHold::~LifecycleHold() {
    if (held_) {
        stream_.ReleaseLifecycle();
    }
}

SerialPortDataStream::SerialPortDataStream(PacketFilters::PacketFilterType filterType,
                                           const std::shared_ptr<PacketFilters::IPacketFilterFactory>& filterFactory,
                                           const Utilities::NamedValues& components,
                                           std::shared_ptr<Logging::IAddTextToLog> logger,
                                           std::chrono::milliseconds recoveryInterval,
                                           std::chrono::milliseconds writeLimit)
    : DataStream(filterType, filterFactory, std::move(logger)),
      components_(components),
      transportUtilities_(std::make_unique<TransportUtilities>(std::make_shared<Utilities::StringUtilities>())),
      recoveryInterval_(recoveryInterval),
      writeLimit_(writeLimit),
      turns_(GetCallbackDelivery(), [this] { return DataStreamRelease::HoldUnlessLetGo(*this); }) {
    CreatePacketFilter();
    std::array<int, 2> pipeHandles{-1, -1};
    // Without the pipe a close still stops the reader, within one poll
    // period.
    if (::pipe2(pipeHandles.data(), O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead_ = pipeHandles[0];
        wakeWrite_ = pipeHandles[1];
    }
    Open();
}

SerialPortDataStream::~SerialPortDataStream() {
    {
        LifecycleHold hold(*this);
        destroying_ = true;
    }
    // Recovery goes first, so nothing reopens the port once it is closed.
    StopBackgroundRecovery();
    Close();
    ReleasePacketFilter();
    if (retiredHandle_ != -1) {
        ::close(retiredHandle_);
    }
    if (wakeRead_ != -1) {
        ::close(wakeRead_);
    }
    if (wakeWrite_ != -1) {
        ::close(wakeWrite_);
    }
}

std::string SerialPortDataStream::GetDataStreamDisplayName() {
    std::lock_guard lock(nameMutex_);
    return displayName_;
}

std::string SerialPortDataStream::GetMinimalTransportString(const std::string& /*transportString*/) {
    std::string result;
    for (const auto& [name, value] : components_) {
        if (name == ComponentName_Type) {
            continue;
        }
        if (!result.empty()) {
            result += ",";
        }
        if (name != ComponentName_Port) {
            result += name + "=";
        }
        result += value;
    }
    return result;
}

bool SerialPortDataStream::IsOpen() { return handle_.load() != -1; }

bool SerialPortDataStream::IsProviderOf(const Utilities::NamedValues& components) {
    if (transportUtilities_->GetTransportType(components) != TransportType::SerialPort) {
        return false;
    }
    std::string ownPort;
    std::string requestedPort;
    return GetPortString(components_, ownPort) && GetPortString(components, requestedPort) &&
           ownPort == requestedPort;
}

void SerialPortDataStream::Open() {
    if (released_) {
        // Nothing reopens a stream let go.
        return;
    }
    std::string port;
    std::uint64_t opening = 0;
    {
        LifecycleHold hold(*this);
        if (!hold.IsHeld() || IsOpen()) {
            return;
        }
        if (!GetPortString(components_, port)) {
            const std::string* given = GivenPort(components_);
            Log(Logging::LogLevel::Error, Logging::LogCategory::Internal,
                "[SERIALPORT] Open aborted. Missing or invalid port specifier: a serial port is a path beginning "
                "with " +
                    std::string(PortPrefix) +
                    (given == nullptr ? std::string(", and none was given")
                                      : ", not " + Utilities::EscapedAndQuoted(*given)));
            return;
        }
        readerWorker_.Initialize(GetLogger(), "stream reader");
        // A reader that ended on its own error path is finished but not joined.
        JoinReader();
        DrainWakePipe();
        errorClaimed_ = false;

        bool opened = false;
        {
            // A stream let go meanwhile gives the port back at once: its
            // release waits for this open, or this open sees it.
            std::lock_guard portLock(portMutex_);
            opened = !released_ && OpenInternal(port);
        }
        if (!opened) {
            FailOpen(port);
            return;
        }
        opening = openings_.load();
    }
    // Raised with the lifecycle lock let go: a consumer of 80 may close a
    // device, on this thread or through another that takes the lock. Behind
    // the previous opening's error, which may still wait for the bytes read
    // before it.
    turns_.AfterHandOver([this] { Notify(ZORV_NotificationId_DataStreamOpened, 0, 0); });

    LifecycleHold hold(*this);
    // Closed (or let go) by a consumer of 80 meanwhile: nothing to start.
    if (!hold.IsHeld() || handle_.load() == -1 || openings_.load() != opening) {
        return;
    }
    readerHandle_ = handle_.load();
    // A packet the previous connection cut off must not take this one's bytes.
    DropPartialPacket();
    turns_.Connect(
        readerHandle_, wakeRead_,
        [handle = readerHandle_, logger = GetLogger()](short events, std::byte* buffer, std::size_t capacity,
                                                       std::size_t& count) {
            return SerialPortDataStreamReader::ReadReady(handle, events, buffer, capacity, count, logger.get());
        },
        std::dynamic_pointer_cast<IByteReceiver>(GetPacketFilter()));
    // Writes do not take the lifecycle lock: waiting under it for a late
    // reader holds up no request on the new connection.
    if (!readerWorker_.Start(&SerialPortDataStream::RunByteStreamReader, this) ||
        !readerWorker_.AwaitBegun(ReaderBeginLimit)) {
        turns_.Disconnect();
        FailOpen(port);
        return;
    }
    // Named only once the reader runs: a stream whose reader could not
    // start was never open to anyone, and closes without a name.
    {
        std::lock_guard lock(nameMutex_);
        // Shown only in log lines, as every outside text there: bounded.
        displayName_ = Utilities::BoundedForLog(port);
    }
    Log(Logging::LogLevel::Information, Logging::LogCategory::Internal,
        "[SERIALPORT] Opened " + Utilities::BoundedForLog(port));
}

void SerialPortDataStream::FailOpen(const std::string& port) {
    CloseLocked();
    Log(Logging::LogLevel::Error, Logging::LogCategory::Internal,
        "[SERIALPORT] Open " + Utilities::BoundedForLog(port) +
            (portInUse_ ? " refused: the port is in use by another program or stream" : " failed"));
}

bool SerialPortDataStream::SupportsDiscoveryWithFilterType(PacketFilters::PacketFilterType /*filterType*/) {
    return true;
}

ResultCode SerialPortDataStream::WriteBytes(const std::byte* bytes, unsigned count) {
    // A bytes-written handler may close the last device on the stream.
    const DataStreamRelease::Scope inside(*this);
    if (!IsOpen()) {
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

    std::unique_lock writeLock(writeMutex_);
    const int handle = handle_.load();
    if (handle == -1) {
        return ResultCode::TransportClosed;
    }
    const std::uint64_t opening = openings_.load();
    const auto deadline = Threading::WaitDeadline::FromNow(writeLimit_);
    ResultCode result = ResultCode::Success;
    int failedCall = 0;  // 1: write, 2: poll, 3: out of time
    int error = 0;
    unsigned written = 0;
    while (written < count) {
        const ssize_t n = ::write(handle, bytes + written, count - written);
        if (n > 0) {
            written += static_cast<unsigned>(n);
            continue;
        }
        error = n < 0 ? errno : EAGAIN;
        if (error == EINTR) {
            continue;
        }
        if (error != EAGAIN && error != EWOULDBLOCK) {
            failedCall = 1;
            result = ResultCode::TransportError;
            break;
        }
        const auto remaining =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (remaining <= std::chrono::milliseconds::zero()) {
            failedCall = 3;
            result = ResultCode::TransportError;
            break;
        }
        // Whether the wait ends by readiness or by time, the write is tried
        // again.
        pollfd descriptor{handle, POLLOUT, 0};
        if (::poll(&descriptor, 1, static_cast<int>(std::min(remaining, WriteWait).count())) < 0 && errno != EINTR) {
            error = errno;
            failedCall = 2;
            result = ResultCode::TransportError;
            break;
        }
    }
    writeLock.unlock();

    if (result != ResultCode::Success) {
        std::string reason;
        try {
            switch (failedCall) {
                case 1:
                    reason = "'write' returned error code " + std::to_string(error);
                    break;
                case 2:
                    reason = "'poll' returned error code " + std::to_string(error);
                    break;
                default:
                    reason = "'write' did not complete within " + std::to_string(writeLimit_.count()) + " ms";
                    break;
            }
            Log(Logging::LogLevel::Error, Logging::LogCategory::Communication,
                "[SERIALPORT] " + GetDataStreamDisplayName() + " TX failure: " + reason);
        } catch (const std::bad_alloc&) {
            // The line is lost; the error path still runs.
        }
    }
    LogBytesWritten(bytes, written);
    NotifyBytesWritten(bytes, written);
    if (result == ResultCode::TransportError) {
        ReportWriteFailure(opening);
    }
    return result;
}

std::string SerialPortDataStream::GetDataStreamTypeDisplayName() { return std::string(TypeDisplayName); }

void SerialPortDataStream::Close() {
    LifecycleHold hold(*this);
    if (hold.IsHeld()) {
        CloseLocked();
    }
}

bool SerialPortDataStream::GetPortString(const Utilities::NamedValues& components, std::string& port) {
    if (const std::string* given = GivenPort(components); given != nullptr && given->starts_with(PortPrefix)) {
        port = *given;
        return true;
    }
    port.clear();
    return false;
}

bool SerialPortDataStream::AcquireLifecycle(bool yieldToClose) {
    const auto self = std::this_thread::get_id();
    const bool mayYield = yieldToClose || readerWorker_.IsBodyThread();
    std::unique_lock lock(lifecycleMutex_);
    for (;;) {
        if (lifecycleDepth_ == 0 || lifecycleOwner_ == self) {
            lifecycleOwner_ = self;
            ++lifecycleDepth_;
            return true;
        }
        if (mayYield && waitingForReader_) {
            return false;
        }
        lifecycleChanged_.wait(lock);
    }
}

void SerialPortDataStream::ReleaseLifecycle() {
    {
        std::lock_guard lock(lifecycleMutex_);
        if (--lifecycleDepth_ != 0) {
            return;
        }
        lifecycleOwner_ = std::thread::id();
    }
    lifecycleChanged_.notify_all();
}

bool SerialPortDataStream::OpenInternal(const std::string& port) {
    portInUse_.store(false);
    const int handle = ::open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (handle == -1) {
        // Another program holds the terminal in exclusive mode.
        portInUse_.store(errno == EBUSY);
        return false;
    }
    termios saved{};
    if (::tcgetattr(handle, &saved) != 0) {
        ::close(handle);
        return false;
    }
    // The port is held before anything touches the line, so a refused open
    // reads, flushes and changes nothing. The lock belongs to this open
    // description: it also refuses another stream of this process that
    // reaches the port under another name, and it holds against root, which
    // the terminal's exclusive mode does not.
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        portInUse_.store(errno == EWOULDBLOCK);
        ::close(handle);
        return false;
    }
    // Another program may hold the terminal in exclusive mode alone, without
    // the lock; root opens it all the same, so the mode is read, and the
    // port refused as one in use. A kernel that cannot tell lets it open.
    int exclusive = 0;
    if (::ioctl(handle, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
        portInUse_.store(true);
        ::close(handle);
        return false;
    }
    if (::ioctl(handle, TIOCEXCL) != 0) {
        ::close(handle);
        return false;
    }
    // Raw mode clears parity, echo and line editing; the rest (CLOCAL,
    // CREAD, flow control) stays as the port had it.
    termios settings = saved;
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE);
    settings.c_cflag |= CS8;
    settings.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
    if (::cfsetspeed(&settings, B115200) != 0 || ::tcsetattr(handle, TCSADRAIN, &settings) != 0) {
        ::ioctl(handle, TIOCNXCL);
        ::close(handle);
        return false;
    }
    {
        std::lock_guard lock(writeMutex_);
        savedSettings_ = saved;
        handle_.store(handle);
        openings_.fetch_add(1);
    }
    return true;
}

void SerialPortDataStream::CloseLocked(bool released) {
    RequestReaderStop();
    if (!readerWorker_.IsBodyThread() && !released) {
        JoinReader();
    }
    // On the reader's own thread the loop has already ended: the reader
    // only calls back here from its error path. Nobody reads the port from
    // here on, before its descriptor goes.
    turns_.Disconnect();

    std::string closedName;
    {
        std::lock_guard writeLock(writeMutex_);
        const int handle = handle_.load();
        if (handle == -1) {
            return;
        }
        ::tcsetattr(handle, TCSADRAIN, &savedSettings_);
        // A pseudo-terminal keeps its exclusive mode past this close. The
        // mode is this stream's own: an open finds it clear or is refused.
        ::ioctl(handle, TIOCNXCL);
        if (released) {
            RetireHandle(handle);
        } else {
            ::close(handle);
        }
        handle_.store(-1);
        std::lock_guard nameLock(nameMutex_);
        closedName.swap(displayName_);
    }
    Log(Logging::LogLevel::Information, Logging::LogCategory::Internal, "[SERIALPORT] Closed " + closedName);
}

bool SerialPortDataStream::HandleDataStreamError(bool recover) {
    std::uint64_t opening = 0;
    {
        LifecycleHold hold(*this);
        if (!hold.IsHeld() || !IsOpen() || errorClaimed_) {
            return false;
        }
        // Taken once per opening, however many threads meet the failure.
        errorClaimed_ = true;
        opening = openings_.load();
        Log(Logging::LogLevel::Error, Logging::LogCategory::Communication,
            "[SERIALPORT] " + GetDataStreamDisplayName() + " Communications Error Detected");
        // Nothing of this opening is read from here on, so no status comes
        // after its error: a read under way has its hand-over marked by the
        // time this returns, and the error waits for it.
        turns_.Disconnect();
    }
    // Raised with the lifecycle lock let go: a consumer of 79 may close a
    // device, on this thread or through another that takes the lock. Behind
    // every byte read before it: a thread handing read bytes over raises it
    // once it has.
    turns_.AfterHandOver([this] { Notify(ZORV_NotificationId_DataStreamError, 0, 0); });
    LifecycleHold hold(*this);
    if (!hold.IsHeld()) {
        // Another thread is closing the stream and waits for this reader.
        return false;
    }
    if (openings_.load() == opening) {
        CloseLocked();
    }
    return recover ? StartBackgroundRecovery() : true;
}

bool SerialPortDataStream::StartBackgroundRecovery() {
    if (destroying_ || recoveryActive_) {
        return false;
    }
    // The previous run has decided to end (under this lock) and is only
    // returning.
    recoveryWorker_.Shutdown();
    recoveryWorker_.Initialize(GetLogger(), "stream reconnect");
    recoveryActive_ = true;
    if (!recoveryWorker_.Start(&SerialPortDataStream::RunCommunicationsRecovery, this)) {
        recoveryActive_ = false;
        // The system refused the thread for longer than the start asks:
        // asked for again, rather than the port closed for good.
        if (!released_) {
            OweReconnect(recoveryInterval_);
        }
        return false;
    }
    ReconnectStarted();
    if (released_) {
        // Let go before or meanwhile (its stop does not take this lock): its
        // stop may have reached the run before this one, and a run left
        // going would retry for ever and keep the stream from being
        // destroyed.
        recoveryWorker_.RequestStop();
    }
    return true;
}

void SerialPortDataStream::StartOwedReconnect() {
    // Never waits for a close that joins the reader, which may be the
    // caller.
    LifecycleHold hold(*this, true);
    if (!hold.IsHeld()) {
        // Owed still: whoever asked asks again.
        OweReconnect(recoveryInterval_);
    } else if (!IsOpen()) {
        StartBackgroundRecovery();
    }
}

void SerialPortDataStream::StopBackgroundRecovery() { recoveryWorker_.Shutdown(); }

void SerialPortDataStream::StopForRelease() {
    released_ = true;
    // Both end at once, whatever they are doing.
    recoveryWorker_.RequestStop();
    readerWorker_.RequestStop();
    // Without the lifecycle lock, which a thread inside a callback may hold
    // (a reopen, say) while it waits for this one: the port lock orders
    // this close against an open under way.
    std::lock_guard portLock(portMutex_);
    CloseLocked(true);
}

void SerialPortDataStream::ReportWriteFailure(std::uint64_t opening) {
    // The writer may hold locks that a packet delivery on the reader thread
    // needs; it must not wait for a close that waits for that reader.
    LifecycleHold hold(*this, true);
    // A stream closed (or reopened) since the write has dealt with the
    // failure already. The opening, not the descriptor, tells: a reopen may
    // be given the same descriptor number.
    if (!hold.IsHeld() || handle_.load() == -1 || openings_.load() != opening || errorClaimed_) {
        return;
    }
    // An error path of this opening already under way deals with it (above);
    // one left to recovery is dropped if the port is reopened first.
    errorPending_ = true;
    errorPendingOpening_ = opening;
    StartBackgroundRecovery();
}

void SerialPortDataStream::RequestReaderStop() {
    if (wakeWrite_ != -1) {
        const std::byte wake{1};
        // A full pipe is readable already.
        [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite_, &wake, 1);
    }
}

void SerialPortDataStream::JoinReader() {
    {
        std::lock_guard lock(lifecycleMutex_);
        waitingForReader_ = true;
    }
    // A reader waiting for the lifecycle lock gives up, and ends.
    lifecycleChanged_.notify_all();
    readerWorker_.Shutdown();
    std::lock_guard lock(lifecycleMutex_);
    waitingForReader_ = false;
}

void SerialPortDataStream::RetireHandle(int handle) {
    // The lock goes at once, even while the reader's last wait still holds
    // the port for a moment.
    ::flock(handle, LOCK_UN);
    // The number stays taken, by /dev/null, until the stream is destroyed:
    // the reader may still be between its wait and its read, and must not
    // find the number given to the next port opened.
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null != -1 && ::dup3(null, handle, O_CLOEXEC) != -1) {
        retiredHandle_ = handle;
    } else {
        ::close(handle);
    }
    if (null != -1) {
        ::close(null);
    }
}

void SerialPortDataStream::DrainWakePipe() {
    if (wakeRead_ == -1) {
        return;
    }
    std::array<std::byte, 64> sink{};
    while (::read(wakeRead_, sink.data(), sink.size()) > 0) {
    }
}

void SerialPortDataStream::Log(Logging::LogLevel level, Logging::LogCategory category, std::string_view text) {
    const auto logger = GetLogger();
    if (!logger) {
        return;
    }
    try {
        logger->LogLine(level, category, std::string(text));
    } catch (const std::bad_alloc&) {
        // The line is lost.
    }
}

void SerialPortDataStream::RunByteStreamReader(void* stream) {
    auto* self = static_cast<SerialPortDataStream*>(stream);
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
        const SerialPortDataStreamReader reader(self->turns_, self->readerWorker_, self->released_,
                                                self->GetLogger().get());
        exitCode = reader.GetExitCode();
    }
    if (exitCode == 1) {
        self->HandleDataStreamError(true);
        // Nothing else may write to the closed port (a device only pushed
        // statuses): a reconnect refused a thread is asked for from here.
        self->AskAgainWhileOwed(self->readerWorker_);
    }
}

void SerialPortDataStream::RunCommunicationsRecovery(void* stream) {
    auto* self = static_cast<SerialPortDataStream*>(stream);
    if (self == nullptr) {
        return;
    }
    // Keeps the stream whole while an error path or a reopen runs.
    const DataStreamRelease::Scope inside(*self);
    // The callbacks they raise (79, 80) run on the stream's delivery.
    const Threading::CallbackDelivery::Mark handOver(self->GetCallbackDelivery());
    Threading::WorkerThread& worker = self->recoveryWorker_;
    worker.NotifyWorkerEntered();
    for (;;) {
        bool errorPending = false;
        {
            // A failed write left its error path to this worker.
            LifecycleHold hold(*self);
            errorPending = std::exchange(self->errorPending_, false) &&
                           self->errorPendingOpening_ == self->openings_.load();
        }
        if (errorPending) {
            self->HandleDataStreamError(false);
        }
        const DataStreamRecovery recovery(self, self, worker, self->recoveryInterval_);
        // Whether to end is decided under the lifecycle lock, where errors
        // are reported and recovery is started: an error met after the loop
        // saw the stream open is never left without a recovery.
        LifecycleHold hold(*self);
        if (!worker.IsCancelRequested() && !self->destroying_ && !self->released_ &&
            (self->errorPending_ || !self->IsOpen())) {
            continue;
        }
        self->recoveryActive_ = false;
        break;
    }
    worker.NotifyWorkerExited();
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
