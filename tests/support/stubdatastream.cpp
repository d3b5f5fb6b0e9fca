/*
 * Plays a connection in memory: WriteBytes records a packet, tells the bytes-written handlers,
 * runs the inline responder and then queues a reply for the responder thread. One mutex guards the
 * shared state and one condition variable serves both the responder thread and the waiting tests.
 * Responders, handlers and receivers are called with that mutex released, so they can call back
 * into the stub.
 */
#include "support/stubdatastream.h"

#include <utility>

namespace Corvelin::MotionControl::Testing {

StubDataStream::StubDataStream(std::string displayName)
    : displayName_(std::move(displayName)), responderThread_([this] { RunResponderThread(); }) {}

StubDataStream::~StubDataStream() { Stop(); }

void StubDataStream::Stop() {
    {
        // Set under the lock so that the responder thread cannot check its condition, miss the
        // change and then sleep through the notification.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        pending_.clear();
    }
    changed_.notify_all();
    // A responder may call Stop on the responder thread itself, which cannot join itself; the loop
    // then ends once that responder returns. A repeated call finds nothing left to join.
    if (responderThread_.joinable() && responderThread_.get_id() != std::this_thread::get_id()) {
        responderThread_.join();
    }
}

void StubDataStream::RunResponderThread() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (stopping_) {
            return;
        }
        // Only the front reply is timed, which keeps write order: if the delay drops from 50 ms to
        // 0 between two writes, the second reply still waits behind the first.
        const auto due = pending_.front().due;
        // The condition looks at stopping_ alone, so the notification of another write does not
        // bring the reply forward.
        if (changed_.wait_until(lock, due, [this] { return stopping_; })) {
            return;
        }
        PendingReply reply = std::move(pending_.front());
        pending_.pop_front();
        // The mutex is not recursive: a responder that writes, delivers a packet or reads a count
        // would deadlock if it were still held.
        lock.unlock();
        reply.responder(reply.written);
        CountResponse();
        lock.lock();
    }
}

// Serves inline and delayed replies alike, so a write answered by both responders adds 2. It runs
// after the responder returns, so a test woken by the count sees all that the responder did.
void StubDataStream::CountResponse() {
    {
        std::lock_guard lock(mutex_);
        ++responses_;
    }
    changed_.notify_all();
}

void StubDataStream::SetWriteResult(ResultCode result) {
    std::lock_guard lock(mutex_);
    writeResult_ = result;
}

void StubDataStream::SetResponder(Responder responder, std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
    responderDelay_ = delay;
}

void StubDataStream::SetInlineResponder(Responder responder) {
    std::lock_guard lock(mutex_);
    inlineResponder_ = std::move(responder);
}

// A refused write returns before anything is recorded, notified or answered. An inline reply has
// finished by the time this returns, while a delayed one may still be pending.
ResultCode StubDataStream::WriteBytes(const std::byte* bytes, unsigned count) {
    Packet packet(bytes, bytes + count);
    Responder inlineResponder;
    {
        std::lock_guard lock(mutex_);
        if (writeResult_ != ResultCode::Success) {
            return writeResult_;
        }
        written_.push_back(packet);
        // Copied so that it can run without the lock, even if SetInlineResponder replaces it
        // meanwhile.
        inlineResponder = inlineResponder_;
    }
    changed_.notify_all();
    NotifyBytesWritten(bytes, count);
    if (inlineResponder) {
        inlineResponder(packet);
        CountResponse();
    }
    {
        std::lock_guard lock(mutex_);
        // The delay counts from here, after the inline responder has returned. The entry carries
        // its own copy of the responder, so a later SetResponder leaves queued replies as they
        // are. After Stop, writes still succeed but queue nothing.
        if (responder_ && !stopping_) {
            pending_.push_back({std::chrono::steady_clock::now() + responderDelay_, std::move(packet), responder_});
        }
    }
    changed_.notify_all();
    return ResultCode::Success;
}

std::vector<StubDataStream::Packet> StubDataStream::GetWrittenPackets() const {
    std::lock_guard lock(mutex_);
    return written_;
}

std::size_t StubDataStream::GetWriteCount() const {
    std::lock_guard lock(mutex_);
    return written_.size();
}

bool StubDataStream::WaitForWriteCount(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Gives the condition's value at the timeout, so a count reached at the last moment still
    // passes; a count already reached returns at once.
    return changed_.wait_for(lock, timeout, [&] { return written_.size() >= count; });
}

std::size_t StubDataStream::GetResponseCount() const {
    std::lock_guard lock(mutex_);
    return responses_;
}

bool StubDataStream::WaitForResponseCount(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return responses_ >= count; });
}

// Walks a copy of the set, so receivers can register or unregister during the calls. One added
// meanwhile first gets the next packet, and the order among receivers is unspecified.
void StubDataStream::DeliverPacket(const Packet& packet) {
    std::unordered_set<Transport::PacketFilters::IReceivePacket*> snapshot;
    {
        std::lock_guard lock(mutex_);
        snapshot = receivers_;
    }
    for (auto* receiver : snapshot) {
        {
            // A receiver may unregister another during the walk.
            std::lock_guard lock(mutex_);
            if (receivers_.count(receiver) == 0) {
                continue;
            }
        }
        receiver->ReceivePacket(packet.data(), static_cast<unsigned>(packet.size()));
    }
}

std::size_t StubDataStream::GetPacketReceiverCount() const {
    std::lock_guard lock(mutex_);
    return receivers_.size();
}

std::size_t StubDataStream::GetBytesWrittenHandlerCount() const {
    std::lock_guard lock(mutex_);
    return bytesWrittenHandlers_.size();
}

// The flag is only stored and reported by IsOpen; WriteBytes does not consult it, so a closed stub
// still accepts writes.
void StubDataStream::SetOpen(bool open) {
    std::lock_guard lock(mutex_);
    open_ = open;
}

std::string StubDataStream::GetDataStreamDisplayName() { return displayName_; }

std::string StubDataStream::GetDataStreamTypeDisplayName() { return "STUB"; }

std::string StubDataStream::GetMinimalTransportString(const std::string& transportString) { return transportString; }

void StubDataStream::LogBytesWritten(const std::byte* /*bytes*/, unsigned /*count*/) {}

void StubDataStream::NotifyBytesWritten(const std::byte* bytes, unsigned count) {
    std::unordered_set<Transport::DataStreams::IBytesWrittenHandler*> snapshot;
    {
        std::lock_guard lock(mutex_);
        snapshot = bytesWrittenHandlers_;
    }
    // Same walk as in DeliverPacket: each handler is looked up again just before its call, because
    // an earlier one may have removed it.
    for (auto* handler : snapshot) {
        {
            std::lock_guard lock(mutex_);
            if (bytesWrittenHandlers_.count(handler) == 0) {
                continue;
            }
        }
        handler->BytesWritten(Packet(bytes, bytes + count));
    }
}

void StubDataStream::Open() { SetOpen(true); }

bool StubDataStream::IsOpen() {
    std::lock_guard lock(mutex_);
    return open_;
}

bool StubDataStream::IsProviderOf(const std::map<std::string, std::string>& /*components*/) { return false; }

void StubDataStream::Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) {
    notifications_.Notify(id, param1, param2);
}

void StubDataStream::RegisterNotificationConsumer(Devices::Features::INotificationConsumer* consumer) {
    notifications_.RegisterNotificationConsumer(consumer);
}

void StubDataStream::UnregisterNotificationConsumer(Devices::Features::INotificationConsumer* consumer) {
    notifications_.UnregisterNotificationConsumer(consumer);
}

void StubDataStream::RegisterPacketReceiver(Transport::PacketFilters::IReceivePacket* receiver) {
    if (receiver == nullptr) {
        return;
    }
    std::lock_guard lock(mutex_);
    // A set keeps one entry per pointer, so a receiver registered twice gets each packet once and
    // a single unregister removes it.
    receivers_.insert(receiver);
}

void StubDataStream::UnregisterPacketReceiver(Transport::PacketFilters::IReceivePacket* receiver) {
    std::lock_guard lock(mutex_);
    receivers_.erase(receiver);
}

void StubDataStream::RegisterBytesWrittenHandler(Transport::DataStreams::IBytesWrittenHandler* handler) {
    if (handler == nullptr) {
        return;
    }
    std::lock_guard lock(mutex_);
    bytesWrittenHandlers_.insert(handler);
}

void StubDataStream::UnregisterBytesWrittenHandler(Transport::DataStreams::IBytesWrittenHandler* handler) {
    std::lock_guard lock(mutex_);
    bytesWrittenHandlers_.erase(handler);
}

bool StubDataStream::SupportsDiscoveryWithFilterType(Transport::PacketFilters::PacketFilterType filterType) {
    return filterType == Transport::PacketFilters::PacketFilterType::HostController;
}

}  // namespace Corvelin::MotionControl::Testing
