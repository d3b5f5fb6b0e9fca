#include "transport/datastreams/datastream.h"

#include <algorithm>
#include <new>
#include <utility>

#include "threading/deferredcallbacks.h"
#include "threading/lockguard.h"
#include "transport/datastreams/datastreamrelease.h"
#include "transport/datastreams/ibytereceiver.h"
#include "transport/packettrafficlog.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

namespace {

// How often a reader waiting for a reconnect asked for elsewhere looks
// whether it is owed.
constexpr std::chrono::milliseconds WhileAskedElsewhere{100};

}  // namespace

DataStream::DataStream(PacketFilters::PacketFilterType filterType,
                       const std::shared_ptr<PacketFilters::IPacketFilterFactory>& filterFactory,
                       std::shared_ptr<Logging::IAddTextToLog> logger)
    : logger_(std::move(logger)),
      filterType_(filterType),
      filterFactory_(filterFactory),
      callbacks_([this] { return DataStreamRelease::Hold(*this); }) {
    callbacks_.Initialize(logger_);
}

DataStream::~DataStream() {
    ReleasePacketFilter();
    Threading::LockGuard lock(handlerMutex_);
    handlers_.clear();
}

void DataStream::LogBytesWritten(const std::byte* bytes, unsigned count) {
    if (count == 0) {
        return;
    }
    PacketTrafficLog::Log(logger_.get(), "TX", bytes, count, [this] { return GetLogPrefix(); });
}

void DataStream::NotifyBytesWritten(const std::byte* bytes, unsigned count) {
    if (bytes == nullptr || count == 0) {
        return;
    }
    Threading::LockGuard lock(handlerMutex_);
    if (handlers_.empty()) {
        return;
    }
    try {
        const std::vector<IBytesWrittenHandler*> snapshot = handlers_;
        for (IBytesWrittenHandler* handler : snapshot) {
            if (std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end()) {
                handler->BytesWritten(std::vector<std::byte>(bytes, bytes + count));
            }
        }
    } catch (const std::bad_alloc&) {
        // Out of memory for the copies: the remaining handlers miss this one.
    }
}

void DataStream::RegisterBytesWrittenHandler(IBytesWrittenHandler* handler) {
    if (handler == nullptr) {
        return;
    }
    Threading::LockGuard lock(handlerMutex_);
    if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end()) {
        try {
            handlers_.push_back(handler);
        } catch (const std::bad_alloc&) {
            // Not registered; nothing else changes.
        }
    }
}

void DataStream::UnregisterBytesWrittenHandler(IBytesWrittenHandler* handler) {
    if (handler == nullptr) {
        return;
    }
    Threading::LockGuard lock(handlerMutex_);
    std::erase(handlers_, handler);
}

void DataStream::Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) {
    // Callbacks the consumers raise run once their lock is let go: one may
    // close a device, which takes that lock, while another waits for it.
    const Threading::DeferredCallbacks::Scope callbacksAfterConsumers;
    consumers_.Notify(id, param1, param2);
}

void DataStream::RunCallerCallbacks(const std::function<void()>& work) {
    // The delivery outlives the hand-over even if the call closes the last
    // device on the stream.
    const DataStreamRelease::Scope inside(*this);
    const Threading::DeferredCallbacks::StreamScope callbacksOnTheStream(callbacks_);
    work();
}

void DataStream::RegisterNotificationConsumer(Devices::Features::INotificationConsumer* consumer) {
    if (consumer == nullptr) {
        return;
    }
    consumers_.RegisterNotificationConsumer(consumer);
    if (auto* provider = dynamic_cast<Devices::Features::INotificationProvider*>(GetPacketFilter().get())) {
        provider->RegisterNotificationConsumer(consumer);
    }
}

void DataStream::UnregisterNotificationConsumer(Devices::Features::INotificationConsumer* consumer) {
    if (consumer == nullptr) {
        return;
    }
    consumers_.UnregisterNotificationConsumer(consumer);
    if (auto* provider = dynamic_cast<Devices::Features::INotificationProvider*>(GetPacketFilter().get())) {
        provider->UnregisterNotificationConsumer(consumer);
    }
}

void DataStream::RegisterPacketReceiver(PacketFilters::IReceivePacket* receiver) {
    if (const auto filter = GetPacketFilter()) {
        filter->RegisterPacketReceiver(receiver);
    }
}

void DataStream::UnregisterPacketReceiver(PacketFilters::IReceivePacket* receiver) {
    if (const auto filter = GetPacketFilter()) {
        filter->UnregisterPacketReceiver(receiver);
    }
}

void DataStream::CreatePacketFilter() {
    std::shared_ptr<PacketFilters::IPacketFilterFactory> factory;
    {
        std::lock_guard lock(filterMutex_);
        factory.swap(filterFactory_);
    }
    if (!factory) {
        return;
    }
    // Made outside the lock: a filter that cannot start its watchdog logs
    // with this stream's names.
    auto filter = factory->Create(filterType_, *this, *this, &callbacks_);
    std::lock_guard lock(filterMutex_);
    filter_ = std::move(filter);
}

void DataStream::DropPartialPacket() {
    if (const auto receiver = std::dynamic_pointer_cast<IByteReceiver>(GetPacketFilter())) {
        receiver->DropPartialPacket();
    }
}

void DataStream::OweReconnect(std::chrono::milliseconds askAgainAfter) {
    askAgainAfter_ = askAgainAfter.count();
    reconnectOwed_ = true;
    if (reconnectOwedTold_.exchange(true) || !logger_) {
        return;
    }
    try {
        logger_->LogLine(Logging::LogLevel::Warning, Logging::LogCategory::Internal,
                         "[" + GetDataStreamTypeDisplayName() +
                             "] Reconnect postponed: no thread for it; asked for again until one is given");
    } catch (const std::bad_alloc&) {
        // The line is lost; the reconnect is still owed.
    }
}

void DataStream::ReconnectStarted() {
    reconnectOwed_ = false;
    reconnectOwedTold_ = false;
}

void DataStream::AskAgainForReconnect() {
    // Counted before the debt is taken, and while the start is under way:
    // a reader asking again never finds it neither owed nor asked for, and
    // goes on should this start be refused in turn.
    const ReconnectAsk asking(*this);
    if (reconnectOwed_.exchange(false)) {
        StartOwedReconnect();
    }
}

void DataStream::AskAgainWhileOwed(const Threading::WorkerThread& thread) {
    while (reconnectOwed_ || reconnectAsks_ > 0) {
        // Owed: asked for again one pause after its refusal. Being asked
        // for elsewhere (a write's error path, whose start may take seconds
        // to be refused): looked at again shortly, without spinning.
        const bool owed = reconnectOwed_;
        if (thread.WaitFor(owed ? std::chrono::milliseconds(askAgainAfter_.load()) : WhileAskedElsewhere)) {
            return;
        }
        if (owed) {
            AskAgainForReconnect();
        }
    }
}

std::string DataStream::GetLogPrefix() {
    return "[" + GetDataStreamDisplayName() + ", " + GetDataStreamTypeDisplayName() + "] ";
}

std::shared_ptr<Logging::IAddTextToLog> DataStream::GetLogger() const { return logger_; }

std::shared_ptr<PacketFilters::IPacketDistributer> DataStream::GetPacketFilter() const {
    std::lock_guard lock(filterMutex_);
    return filter_;
}

void DataStream::ReleasePacketFilter() {
    std::shared_ptr<PacketFilters::IPacketDistributer> filter;
    {
        std::lock_guard lock(filterMutex_);
        filter.swap(filter_);
        filterFactory_.reset();
    }
    // Destroyed outside the lock: the filter stops its watchdog thread, which
    // may be asking this stream for its names at that moment.
    filter.reset();
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
