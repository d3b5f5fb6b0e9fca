#include "transport/packetfilters/corvelinhostcontrollerpacketfilter.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>

#include "threading/deferredcallbacks.h"
#include "threading/lockguard.h"
#include "transport/packettrafficlog.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Transport::PacketFilters {

namespace {

constexpr std::byte DataFollowsFlag{0x80};
constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

// Nanoseconds on the coarse monotonic clock: a read of a shared page, where
// the fine clock costs a byte-by-byte reader more than its framing.
std::int64_t PacketFilterCoarseSteadyNow() {
    timespec now{};
#ifdef CLOCK_MONOTONIC_COARSE
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
#else
    clock_gettime(CLOCK_MONOTONIC, &now);
#endif
    return static_cast<std::int64_t>(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
}

}  // namespace

CorvelinHostControllerPacketFilter::CorvelinHostControllerPacketFilter(
    std::shared_ptr<Logging::IAddTextToLog> logger, DataStreams::IGetDataStreamDisplayName& displayNameProvider,
    DataStreams::IGetDataStreamTypeDisplayName& typeDisplayNameProvider, std::chrono::milliseconds inactivityWindow,
    Threading::CallbackDelivery* streamCallbacks)
    : inactivityWindow_(inactivityWindow),
      streamCallbacks_(streamCallbacks),
      logger_(std::move(logger)),
      displayNameProvider_(displayNameProvider),
      typeDisplayNameProvider_(typeDisplayNameProvider) {
    StartWatchdog();
}

CorvelinHostControllerPacketFilter::~CorvelinHostControllerPacketFilter() {
    // Not under the watchdog lock: Stop waits for a running tick, which takes it.
    if (watchdogTimer_) {
        watchdogTimer_->Stop();
        watchdogTimer_.reset();
    }
}

std::string CorvelinHostControllerPacketFilter::GetLogPrefix() {
    // Appended piece by piece: GCC 12's release builds misread a chain of
    // operator+ on a literal as overlapping copies (-Wrestrict).
    const std::string name = displayNameProvider_.GetDataStreamDisplayName();
    const std::string type = typeDisplayNameProvider_.GetDataStreamTypeDisplayName();
    std::string prefix;
    prefix.reserve(name.size() + type.size() + 5);
    prefix += '[';
    prefix += name;
    prefix += ", ";
    prefix += type;
    prefix += "] ";
    return prefix;
}

// Runs in the constructor, before any other thread can see the filter.
void CorvelinHostControllerPacketFilter::StartWatchdog() {
    if (!watchdogTimer_) {
        try {
            // Its logger tells a thread the system refuses or begins late.
            watchdogTimer_ = std::make_shared<Timing::BackgroundTimer>(inactivityWindow_, this, logger_);
        } catch (const std::exception&) {
            watchdogTimer_.reset();
        }
    }
    if (watchdogTimer_) {
        if (watchdogTimer_->Start()) {
            return;
        }
        watchdogTimer_.reset();
    }
    // Framing goes on without the watchdog; only 77 and 78 are lost.
    if (logger_) {
        logger_->LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal,
                         GetLogPrefix() + "Unable to start watchdog background task.");
    }
}

bool CorvelinHostControllerPacketFilter::IsWatchdogRunning() const {
    return watchdogTimer_ && watchdogTimer_->IsStarted();
}

void CorvelinHostControllerPacketFilter::NoteActivity() {
    activity_.store(activity_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    // Rare: a window has passed since the last stamp, or a silence was
    // reported. Kept out of line so that the common case stays inline.
    if (stampWanted_.load(std::memory_order_relaxed) || warningRaised_.load(std::memory_order_relaxed)) [[unlikely]] {
        NoteActivitySlow();
    }
}

void CorvelinHostControllerPacketFilter::NoteActivitySlow() {
    if (stampWanted_.load(std::memory_order_relaxed)) {
        stampWanted_.store(false, std::memory_order_relaxed);
        StampLastData();
    }
    if (warningRaised_.load(std::memory_order_relaxed)) {
        ReestablishCommunications();
    }
}

void CorvelinHostControllerPacketFilter::StampLastData() {
    timespec now{};
    if (Utilities::DateTimeUtilities::GetCoarseNow(now)) {
        lastDataTime_.store(static_cast<std::int64_t>(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec,
                            std::memory_order_relaxed);
    }
}

void CorvelinHostControllerPacketFilter::ReestablishCommunications() {
    // Declared before the lock: the notification's callbacks run after it.
    const Threading::DeferredCallbacks::Scope callbacksAfterLock;
    Threading::LockGuard lock(watchdogMutex_);
    if (!warningRaised_.load(std::memory_order_relaxed)) {
        return;
    }
    warningRaised_.store(false, std::memory_order_relaxed);
    if (logger_) {
        logger_->LogLine(Logging::LogLevel::Information, Logging::LogCategory::Internal,
                         GetLogPrefix() + "Communications re-established.");
    }
    Notify(ZORV_NotificationId_CommunicationsReestablished, 0, 0);
}

void CorvelinHostControllerPacketFilter::BackgroundTimerElapsedCallback() {
    Threading::LockGuard lock(watchdogMutex_);
    // 77 runs on the stream's delivery, behind what the reader handed over
    // before it. Handed over under the lock (a hand-over never waits), so
    // that the 78 ending the silence, raised under it too, comes after.
    std::optional<Threading::DeferredCallbacks::HandOver> onStreamDelivery;
    if (streamCallbacks_ != nullptr) {
        onStreamDelivery.emplace(*streamCallbacks_);
    }
    // The next activity stamps its time, so that the time of the last data
    // is known to within a window even when no packet completes.
    stampWanted_.store(true, std::memory_order_relaxed);
    const std::uint64_t activity = activity_.load(std::memory_order_relaxed);
    // Behind a reader that looks at its connection, only a silence it
    // proved counts: a tick that finds no activity may follow a stall of
    // this process (this thread's included) with the peer's bytes waiting.
    const bool silent = watchedByReader_.load(std::memory_order_relaxed)
                            ? quietAtActivity_.load(std::memory_order_relaxed) == activity
                            : activity == activitySeenByTick_;
    if (!silent || handingOver_.load(std::memory_order_relaxed)) {
        activitySeenByTick_ = activity;
        return;
    }
    activitySeenByTick_ = activity;
    if (warningRaised_.load(std::memory_order_relaxed)) {
        return;
    }
    // A packet still partial now stays partial for good: the feeding thread
    // drops it before it takes the next bytes, unless activity came since.
    silentAtActivity_.store(activity, std::memory_order_relaxed);
    warningRaised_.store(true, std::memory_order_relaxed);
    if (logger_) {
        std::string text = GetLogPrefix() + "RX inactivity window (" + std::to_string(inactivityWindow_.count()) +
                           " ms) exceeded. ";
        const std::int64_t lastData = lastDataTime_.load(std::memory_order_relaxed);
        if (lastData != NoTime) {
            timespec when{};
            when.tv_sec = static_cast<time_t>(lastData / NanosecondsPerSecond);
            when.tv_nsec = static_cast<long>(lastData % NanosecondsPerSecond);
            text += "Last data received at " + dateTimeUtilities_.GetDisplayText(when) + ". ";
        }
        text += "Potential connection issue or unresponsive peer.";
        logger_->LogLine(Logging::LogLevel::Warning, Logging::LogCategory::Internal, text);
    }
    Notify(ZORV_NotificationId_ReceiveInactivity, 0, 0);
}

void CorvelinHostControllerPacketFilter::RegisterPacketReceiver(IReceivePacket* receiver) {
    if (receiver == nullptr) {
        return;
    }
    Threading::LockGuard lock(receiversMutex_);
    if (receivers_.insert(receiver).second) {
        receiversSnapshot_ =
            std::make_shared<const std::vector<IReceivePacket*>>(receivers_.begin(), receivers_.end());
    }
}

void CorvelinHostControllerPacketFilter::UnregisterPacketReceiver(IReceivePacket* receiver) {
    Threading::LockGuard lock(receiversMutex_);
    if (receivers_.erase(receiver) == 0) {
        return;
    }
    if (receivers_.empty()) {
        receiversSnapshot_.reset();
        return;
    }
    try {
        receiversSnapshot_ =
            std::make_shared<const std::vector<IReceivePacket*>>(receivers_.begin(), receivers_.end());
    } catch (const std::bad_alloc&) {
        // The old snapshot stays; membership is checked before each call.
    }
}

void CorvelinHostControllerPacketFilter::Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) {
    consumers_.Notify(id, param1, param2);
}

void CorvelinHostControllerPacketFilter::RegisterNotificationConsumer(
    Devices::Features::INotificationConsumer* consumer) {
    consumers_.RegisterNotificationConsumer(consumer);
}

void CorvelinHostControllerPacketFilter::UnregisterNotificationConsumer(
    Devices::Features::INotificationConsumer* consumer) {
    consumers_.UnregisterNotificationConsumer(consumer);
}

void CorvelinHostControllerPacketFilter::DropPartialPacket() {
    newConnection_.store(true, std::memory_order_relaxed);
}

void CorvelinHostControllerPacketFilter::SetWatchedByReader(bool watched) {
    watchedByReader_.store(watched, std::memory_order_relaxed);
}

void CorvelinHostControllerPacketFilter::NothingWaiting(std::chrono::steady_clock::time_point when) {
    const std::int64_t at = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    const std::uint64_t activity = activity_.load(std::memory_order_relaxed);
    if (activity != emptyAtActivity_) {
        // The first empty connection since the last bytes starts the span;
        // the time between those bytes and this look is not counted.
        emptyAtActivity_ = activity;
        emptySince_ = at;
        return;
    }
    // Empty then and now, nothing read in between: nothing came.
    if (at - emptySince_ >= std::chrono::nanoseconds(inactivityWindow_).count()) {
        quietAtActivity_.store(activity, std::memory_order_relaxed);
    }
}

void CorvelinHostControllerPacketFilter::DropPartialPacketIfAsked() {
    const bool newConnection = newConnection_.exchange(false, std::memory_order_relaxed);
    const std::uint64_t activity = activity_.load(std::memory_order_relaxed);
    const bool silent = silentAtActivity_.load(std::memory_order_relaxed) == activity ||
                        quietAtActivity_.load(std::memory_order_relaxed) == activity;
    if (!newConnection && !silent) {
        return;
    }
    DropPartialPacket(newConnection ? "left by the previous connection." : "after RX inactivity.");
}

void CorvelinHostControllerPacketFilter::DropPartialPacket(const char* reason) {
    if (received_ == 0) {
        return;
    }
    if (logger_) {
        // The header (or what there is of it) tells what was lost; the rest
        // may be up to 64 KiB.
        const std::size_t shown = std::min(received_, HeaderLength);
        logger_->LogLine(Logging::LogLevel::Warning, Logging::LogCategory::Communication,
                         GetLogPrefix() + "Dropped a partial packet of " + std::to_string(received_) + " bytes [" +
                             Utilities::ByteUtilities::ToHexText(header_.data(), shown) +
                             (received_ > shown ? " ...] " : "] ") + reason);
    }
    received_ = 0;
    packetLength_ = 0;
}

void CorvelinHostControllerPacketFilter::ReceiveBytes(const std::byte* bytes, unsigned count) {
    if (bytes == nullptr || count == 0) {
        return;
    }
    // The application callbacks the packets raise run once the filter and
    // the modules have let go of their locks. Opened before the first
    // packet is handed on: most calls of a byte-by-byte reader complete none.
    std::optional<Threading::DeferredCallbacks::Scope> callbacksAfterLocks;
    // Tested inline first: a call and a locked exchange for every read would
    // cost one-byte reads more than all the framing they do.
    const std::uint64_t activity = activity_.load(std::memory_order_relaxed);
    if (newConnection_.load(std::memory_order_relaxed) ||
        silentAtActivity_.load(std::memory_order_relaxed) == activity ||
        quietAtActivity_.load(std::memory_order_relaxed) == activity) {
        DropPartialPacketIfAsked();
    }
    // A partial packet whose last byte came a whole window ago is dropped
    // now, whatever the watchdog's ticks have seen so far: the silence is
    // measured from that byte, so resynchronising takes one window. The
    // coarse clock (a few milliseconds fine, against a window of seconds)
    // is read at most once per call: these bytes arrive now, so the same
    // reading stamps a packet they leave partial. Behind a reader that
    // looks at its connection these bytes may have waited there through a
    // stall of this process: only the silence it proved (above) drops.
    std::int64_t now = NoTime;
    if (received_ != 0) {
        now = PacketFilterCoarseSteadyNow();
        if (now - partialSince_ >= std::chrono::nanoseconds(inactivityWindow_).count() &&
            !watchedByReader_.load(std::memory_order_relaxed)) {
            DropPartialPacket("after RX inactivity.");
        }
    }
    const std::byte* const end = bytes + count;
    // Once per call, and again for each packet that starts later in the
    // call: a packet that follows a reported silence in the same call ends it.
    NoteActivity();
    while (true) {
        if (packetLength_ == 0) {
            const std::size_t take = std::min(HeaderLength - received_, static_cast<std::size_t>(end - bytes));
            if (take == 1) {
                header_[received_] = *bytes;
            } else {
                std::memcpy(header_.data() + received_, bytes, take);
            }
            received_ += take;
            bytes += take;
            if (received_ < HeaderLength) {
                break;
            }
            packetLength_ = HeaderLength;
            if ((header_[4] & DataFollowsFlag) != std::byte{0}) {
                packetLength_ += std::to_integer<std::size_t>(header_[2]) |
                                 (std::to_integer<std::size_t>(header_[3]) << 8U);
            }
            receiveBuffer_.resize(packetLength_);
            std::memcpy(receiveBuffer_.data(), header_.data(), HeaderLength);
        }
        const std::size_t take =
            std::min(packetLength_ - received_, static_cast<std::size_t>(end - bytes));
        if (take == 1) {
            // A byte-by-byte reader: no call into the library's copy.
            receiveBuffer_[received_] = *bytes;
        } else {
            std::memcpy(receiveBuffer_.data() + received_, bytes, take);
        }
        received_ += take;
        bytes += take;
        if (received_ < packetLength_) {
            break;
        }
        if (!callbacksAfterLocks) {
            callbacksAfterLocks.emplace();
        }
        DeliverPacket();
        if (bytes == end) {
            break;
        }
        NoteActivity();
    }
    if (callbacksAfterLocks) {
        // The callbacks go now, before a partial packet is timed: handing
        // them over may wait for room, and the bytes that complete it wait
        // unread meanwhile. The watchdog takes that time for activity, and
        // the partial packet is timed from its end.
        handingOver_.store(true, std::memory_order_relaxed);
        callbacksAfterLocks.reset();
        NoteActivity();
        handingOver_.store(false, std::memory_order_relaxed);
        now = NoTime;
    }
    if (received_ != 0) {
        partialSince_ = now != NoTime ? now : PacketFilterCoarseSteadyNow();
    }
}

void CorvelinHostControllerPacketFilter::DeliverPacket() {
    // Moved out before anyone sees it: a receiver may feed a reply back in
    // on this thread, which must start with an empty buffer. The buffer takes
    // over the spare storage, and the packet's storage becomes the spare.
    std::vector<std::byte> packet = std::move(receiveBuffer_);
    receiveBuffer_ = std::move(spareBuffer_);
    receiveBuffer_.clear();
    packetLength_ = 0;
    received_ = 0;

    StampLastData();
    PacketTrafficLog::Log(logger_.get(), "RX", packet.data(), packet.size(), [this] { return GetLogPrefix(); });
    Broadcast(packet);
    packet.clear();
    spareBuffer_ = std::move(packet);
}

void CorvelinHostControllerPacketFilter::Broadcast(const std::vector<std::byte>& packet) {
    Threading::LockGuard lock(receiversMutex_);
    // Held by this call: a receiver that (un)registers replaces the member.
    const std::shared_ptr<const std::vector<IReceivePacket*>> snapshot = receiversSnapshot_;
    if (!snapshot) {
        return;
    }
    for (IReceivePacket* receiver : *snapshot) {
        if (receivers_.contains(receiver)) {
            receiver->ReceivePacket(packet.data(), static_cast<unsigned>(packet.size()));
        }
    }
}

}  // namespace Corvelin::MotionControl::Transport::PacketFilters
