/*
 * Hands out shared streams and counts their users, and separately counts the streams discovery has
 * given up that are not yet closed. RequestDataStream adds entries to streams_, ReleaseDataStream
 * removes them, and the deleter made by TrackedForDiscovery reports the actual close later, on
 * whichever thread drops the last reference. AwaitDiscoveryRelease reads both states to learn when
 * a refused general user may ask again. Where both locks are needed, mutex_ is taken before the
 * mutex in letGo_; the deleter takes only the latter.
 */
#include "transport/transportmanager.h"

#include <algorithm>
#include <new>
#include <utility>

#include "threading/lockguard.h"
#include "utilities/boundedforlog.h"

namespace Corvelin::MotionControl::Transport {

namespace {

std::string RequestPrefix(const Utilities::NamedValues& components) {
    return "[RequestDataStream (" + Utilities::BoundedAndQuoted(TransportManager::GetComponentDisplayText(components)) +
           ")] ";
}

std::string UsageText(std::int32_t useCount, const std::string& modeText) {
    return "(useCount=" + std::to_string(useCount) + ", mode=\"" + modeText + "\")";
}

}  // namespace

TransportManager::TransportManager(std::shared_ptr<ITransportUtilities> transportUtilities,
                                   std::shared_ptr<DataStreams::IDataStreamFactory> dataStreamFactory,
                                   std::shared_ptr<ITransportInfoFactory> transportInfoFactory,
                                   std::shared_ptr<Logging::IAddTextToLog> logger)
    : transportUtilities_(std::move(transportUtilities)),
      dataStreamFactory_(std::move(dataStreamFactory)),
      transportInfoFactory_(std::move(transportInfoFactory)),
      logger_(std::move(logger)) {}

TransportManager::~TransportManager() {
    // Streams close outside the lock, as on release.
    decltype(streams_) streams;
    {
        // Only the swap needs the lock. No flag is set here, so the deleters of discovery streams
        // still held return without counting anything.
        Threading::LockGuard lock(mutex_);
        streams.swap(streams_);
    }
    streams.clear();
}

ResultCode TransportManager::RequestDataStream(PacketFilters::PacketFilterType filterType,
                                               const Utilities::NamedValues& components,
                                               DataStreams::DataStreamMode mode,
                                               std::shared_ptr<DataStreams::IDataStream>& stream) {
    try {
        Threading::LockGuard lock(mutex_);
        // The map has no defined order, so when several held streams serve the transport,
        // whichever comes first decides, refusal included.
        for (const auto& [existing, usage] : streams_) {
            if (!existing->IsProviderOf(components)) {
                continue;
            }
            // Held entries have a count of at least 1, so discovery is refused any matching
            // stream, even one held by another discovery.
            if (mode == DataStreams::DataStreamMode::DeviceDiscovery && usage->GetUseCount() != 0) {
                LogInformation(RequestPrefix(components) +
                               "[Data stream not available for device discovery (already in use)]");
                stream.reset();
                return ResultCode::SharingModeNotAvailable;
            }
            if (mode == DataStreams::DataStreamMode::GeneralUse &&
                usage->GetMode() == DataStreams::DataStreamMode::DeviceDiscovery) {
                return ResultCode::SharingModeNotAvailable;
            }
            const std::int32_t useCount = usage->IncrementUseCount();
            LogInformation(RequestPrefix(components) + "[Complete. Using existing datastream " +
                           UsageText(useCount, usage->GetModeDisplayText()) + "]");
            stream = existing;
            return ResultCode::Success;
        }

        if (mode == DataStreams::DataStreamMode::GeneralUse) {
            // A stream discovery let go may still hold this very port as it
            // closes, and the port itself would then refuse the open as if
            // another program held it. Refused as while discovery holds it:
            // the user waits for the close and asks again.
            std::lock_guard count(letGo_->mutex);
            // The count does not say which port is closing, so a single closing stream refuses new
            // general streams for every transport. Sharing a held general stream is not affected,
            // since that returned above.
            if (letGo_->closing != 0) {
                return ResultCode::SharingModeNotAvailable;
            }
        }

        // Made before the stream, so that a failure here leaves no port opened.
        std::shared_ptr<DataStreamUsage> usage;
        try {
            usage = std::make_shared<DataStreamUsage>(mode);
        } catch (const std::bad_alloc&) {
            stream.reset();
            return ResultCode::AllocationError;
        }
        std::shared_ptr<DataStreams::IDataStream> created;
        const ResultCode result =
            dataStreamFactory_ ? dataStreamFactory_->Create(filterType, components, created) : ResultCode::Fail;
        // A factory that reports success without giving a stream counts as Fail, so a caller that
        // gets Success has a stream.
        if (result != ResultCode::Success || !created) {
            stream.reset();
            return result != ResultCode::Success ? result : ResultCode::Fail;
        }
        // Wrapped before it enters streams_, so that the map and the caller share the one owner
        // whose deleter reports the close.
        if (mode == DataStreams::DataStreamMode::DeviceDiscovery) {
            created = TrackedForDiscovery(std::move(created));
        }
        const std::int32_t useCount = usage->IncrementUseCount();
        streams_.emplace(created, usage);
        LogInformation(RequestPrefix(components) + "[Complete. Created new datastream " +
                       UsageText(useCount, usage->GetModeDisplayText()) + "]");
        stream = std::move(created);
        return ResultCode::Success;
    } catch (const std::bad_alloc&) {
        stream.reset();
        return ResultCode::AllocationError;
    }
}

void TransportManager::ReleaseDataStream(const std::shared_ptr<DataStreams::IDataStream>& stream) {
    // The last reference may go with the entry; the stream then closes after
    // the lock is released, so a slow close does not hold up other requests.
    std::shared_ptr<DataStreams::IDataStream> removed;
    bool discoveryLetGo = false;
    try {
        Threading::LockGuard lock(mutex_);
        const auto entry = stream ? streams_.find(stream) : streams_.end();
        if (entry == streams_.end()) {
            LogError("[ReleaseDataStream] [ERROR: Attempt to release non-existent data stream]");
            return;
        }
        const auto usage = entry->second;
        // Read before the count drops: a stream without users is general.
        discoveryLetGo = usage->GetMode() == DataStreams::DataStreamMode::DeviceDiscovery;
        const std::int32_t useCount = usage->DecrementUseCount();
        if (useCount <= 0) {
            removed = entry->first;
            streams_.erase(entry);
        }
        // Discovery has let go only when its last use is released; an earlier release leaves the
        // counters alone.
        discoveryLetGo = discoveryLetGo && removed;
        if (discoveryLetGo) {
            const auto flag = letGoFlags_.find(removed.get());
            std::lock_guard count(letGo_->mutex);
            ++letGo_->releases;
            if (flag != letGoFlags_.end()) {
                *flag->second = true;
                // Raised while `removed` still keeps the stream alive, so the deleter's decrement
                // cannot come first. As mutex_ is held too, a waiter sees the stream as either
                // held or closing, with no gap between.
                ++letGo_->closing;
                letGoFlags_.erase(flag);
            }
        }
        LogInformation("[ReleaseDataStream] [Complete " + UsageText(useCount, usage->GetModeDisplayText()) + "]");
    } catch (const std::bad_alloc&) {
        // Only a log line can fail here, after the release has been made.
    }
    if (discoveryLetGo) {
        letGo_->changed.notify_all();
    }
}

// Take this count before a request and pass it to AwaitDiscoveryRelease if the request is refused:
// a difference then shows that discovery let something go in between.
std::uint64_t TransportManager::GetDiscoveryReleaseCount() {
    std::lock_guard count(letGo_->mutex);
    return letGo_->releases;
}

// True means that asking again may succeed; false means that discovery was not seen in the way or
// the deadline passed. Example: the count is 4 and the request is refused, then discovery releases
// (5) and the stream closes (6). With nothing held or closing, 6 differs from 4 and the answer is
// true without a wait.
bool TransportManager::AwaitDiscoveryRelease(const Utilities::NamedValues& components, std::uint64_t releaseCount,
                                             std::chrono::steady_clock::time_point deadline) {
    // Once discovery was seen holding a stream, the refusal may have been
    // its own, whatever the count says.
    bool seenHeld = false;
    while (true) {
        bool held = false;
        std::uint64_t releases = 0;
        std::size_t closing = 0;
        {
            Threading::LockGuard lock(mutex_);
            held = std::any_of(streams_.begin(), streams_.end(), [&](const auto& entry) {
                return entry.second->GetMode() == DataStreams::DataStreamMode::DeviceDiscovery &&
                       entry.first->IsProviderOf(components);
            });
            std::lock_guard count(letGo_->mutex);
            releases = letGo_->releases;
            closing = letGo_->closing;
        }
        // Any stream discovery let go that is still closing is waited for:
        // it is gone within moments, and it may hold this very port.
        if (!held && closing == 0) {
            return seenHeld || releases != releaseCount;
        }
        // Checked after the state, so a release that arrives just as the time runs out still gives
        // true.
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        if (!seenHeld) {
            seenHeld = true;
            LogInformation("[AwaitDiscoveryRelease (" +
                           Utilities::BoundedAndQuoted(GetComponentDisplayText(components)) +
                           ")] [Waiting for device discovery to let go of the data stream]");
        }
        std::unique_lock count(letGo_->mutex);
        // The predicate is tested against the snapshot before sleeping, so a change made since the
        // locks were dropped is not missed. A wake only leads to a fresh look at the streams.
        letGo_->changed.wait_until(count, deadline, [&] {
            return letGo_->releases != releases || letGo_->closing != closing;
        });
    }
}

// The returned pointer has the address of `stream` but its own reference count; the original owner
// lives inside the deleter. Since streams_ and letGoFlags_ both go by address, a release made with
// the returned pointer finds its entry in each.
std::shared_ptr<DataStreams::IDataStream> TransportManager::TrackedForDiscovery(
    std::shared_ptr<DataStreams::IDataStream> stream) {
    auto flag = std::make_shared<bool>(false);
    DataStreams::IDataStream* const raw = stream.get();
    std::shared_ptr<DataStreams::IDataStream> tracked(
        raw, [stream = std::move(stream), flag, letGo = letGo_](DataStreams::IDataStream*) mutable {
            // The stream (its port) closes here, unless one of its own
            // threads lets it go: then it closes on a thread of its own.
            stream.reset();
            {
                std::lock_guard count(letGo->mutex);
                // Unset when the stream goes without a counted release, as when the manager is
                // destroyed first. Nothing was added to `closing` then, and decrementing an
                // unsigned 0 would wrap.
                if (!*flag) {
                    return;
                }
                --letGo->closing;
                ++letGo->releases;
            }
            letGo->changed.notify_all();
        });
    letGoFlags_[raw] = std::move(flag);
    return tracked;
}

std::shared_ptr<IInfo> TransportManager::GetInfo(const std::string& transport) {
    if (!transportInfoFactory_) {
        return nullptr;
    }
    try {
        return transportInfoFactory_->Create(transport);
    } catch (...) {
        return nullptr;
    }
}


std::string TransportManager::GetComponentDisplayText(const Utilities::NamedValues& components) {
    std::string text;
    for (const auto& [name, value] : components) {
        if (!text.empty()) {
            text += ",";
        }
        if (!name.empty()) {
            text += name + "=";
        }
        text += value;
    }
    return text;
}

void TransportManager::LogInformation(const std::string& text) const {
    if (logger_) {
        logger_->LogLine(Logging::LogLevel::Information, Logging::LogCategory::Internal, text);
    }
}

void TransportManager::LogError(const std::string& text) const {
    if (logger_) {
        logger_->LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal, text);
    }
}

}  // namespace Corvelin::MotionControl::Transport
