#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "utilities/notificationprovider.h"
#include "transport/datastreams/idatastream.h"

namespace Corvelin::MotionControl::Testing {

// A data stream without a connection, for tests of everything that writes to
// a stream. It records every successful write and hands it to a responder,
// which stands in for the controller: either inline, inside WriteBytes on the
// writer's thread (as the simulated stream answers), or on the stub's own
// responder thread `delay` after the write (as a reader thread delivers a
// reply). DeliverPacket hands a packet to the registered packet receivers, as
// a packet filter would.
//
// Whatever a responder touches must outlive the responder thread: call Stop
// (or destroy the stub) before it goes away. Stop discards replies not yet
// due.
class StubDataStream : public Transport::DataStreams::IDataStream {
public:
    using Packet = std::vector<std::byte>;
    using Responder = std::function<void(const Packet& written)>;

    explicit StubDataStream(std::string displayName = "stub");
    ~StubDataStream() override;

    StubDataStream(const StubDataStream&) = delete;
    StubDataStream& operator=(const StubDataStream&) = delete;

    // The result of every later write; a failed write records nothing and
    // gets no reply.
    void SetWriteResult(ResultCode result);
    // Calls `responder` on the responder thread for every later successful
    // write, `delay` after the write, in write order.
    void SetResponder(Responder responder, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // Calls `responder` inside WriteBytes, on the writer's thread.
    void SetInlineResponder(Responder responder);
    // Ends the responder thread at once; no responder runs after it returns.
    void Stop();

    std::vector<Packet> GetWrittenPackets() const;
    std::size_t GetWriteCount() const;
    bool WaitForWriteCount(std::size_t count, std::chrono::milliseconds timeout) const;
    // Number of responder calls that have returned.
    std::size_t GetResponseCount() const;
    bool WaitForResponseCount(std::size_t count, std::chrono::milliseconds timeout) const;

    // Hands `packet` to every registered packet receiver on the calling
    // thread.
    void DeliverPacket(const Packet& packet);
    std::size_t GetPacketReceiverCount() const;
    std::size_t GetBytesWrittenHandlerCount() const;
    void SetOpen(bool open);

    // IDataStream.
    std::string GetDataStreamDisplayName() override;
    std::string GetDataStreamTypeDisplayName() override;
    std::string GetMinimalTransportString(const std::string& transportString) override;
    void LogBytesWritten(const std::byte* bytes, unsigned count) override;
    void NotifyBytesWritten(const std::byte* bytes, unsigned count) override;
    void Open() override;
    bool IsOpen() override;
    bool IsProviderOf(const std::map<std::string, std::string>& components) override;
    void Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;
    void RegisterNotificationConsumer(Devices::Features::INotificationConsumer* consumer) override;
    void UnregisterNotificationConsumer(Devices::Features::INotificationConsumer* consumer) override;
    void RegisterPacketReceiver(Transport::PacketFilters::IReceivePacket* receiver) override;
    void UnregisterPacketReceiver(Transport::PacketFilters::IReceivePacket* receiver) override;
    void RegisterBytesWrittenHandler(Transport::DataStreams::IBytesWrittenHandler* handler) override;
    bool SupportsDiscoveryWithFilterType(Transport::PacketFilters::PacketFilterType filterType) override;
    void UnregisterBytesWrittenHandler(Transport::DataStreams::IBytesWrittenHandler* handler) override;
    // Records the bytes, tells the bytes-written handlers, then replies.
    ResultCode WriteBytes(const std::byte* bytes, unsigned count) override;
    void RunCallerCallbacks(const std::function<void()>& work) override { work(); }

private:
    struct PendingReply {
        std::chrono::steady_clock::time_point due;
        Packet written;
        Responder responder;
    };

    void RunResponderThread();
    void CountResponse();

    const std::string displayName_;
    Devices::Features::NotificationProvider notifications_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    ResultCode writeResult_ = ResultCode::Success;
    bool open_ = true;
    Responder responder_;
    std::chrono::milliseconds responderDelay_{0};
    Responder inlineResponder_;
    std::vector<Packet> written_;
    std::size_t responses_ = 0;
    std::deque<PendingReply> pending_;
    bool stopping_ = false;
    std::unordered_set<Transport::PacketFilters::IReceivePacket*> receivers_;
    std::unordered_set<Transport::DataStreams::IBytesWrittenHandler*> bytesWrittenHandlers_;

    // Last, so that it starts after and stops before everything above.
    std::thread responderThread_;
};

}  // namespace Corvelin::MotionControl::Testing
