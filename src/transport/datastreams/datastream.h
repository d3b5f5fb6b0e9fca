#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "threading/callbackdelivery.h"
#include "threading/workerthread.h"
#include "utilities/notificationprovider.h"
#include "logging/iaddtexttolog.h"
#include "transport/datastreams/idatastream.h"
#include "transport/packetfilters/ipacketdistributer.h"
#include "transport/packetfilters/ipacketfilterfactory.h"
#include "transport/packetfilters/packetfiltertype.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

class DataStreamRelease;

// The part every stream kind (serial port, IPv4, minimal IPv4, simulation)
// shares: it owns the stream's packet filter and forwards packet-receiver
// registrations to it, keeps the bytes-written handlers and notification
// consumers of the devices on the stream, writes the communication log's
// transmit line and delivers stream notifications.
//
// A stream kind supplies the connection itself: GetMinimalTransportString,
// IsOpen, IsProviderOf, Open, SupportsDiscoveryWithFilterType, WriteBytes and
// the two display names. Its constructor ends with CreatePacketFilter and its
// destructor begins with ReleasePacketFilter, because the filter's watchdog
// thread calls back into those display names.
//
// The stream's own threads (its reader and recovery) run no application
// code: each marks itself with the stream's callback delivery for its whole
// body, and the callbacks it raises run on the delivery's thread, which
// counts as inside the stream while it has calls (see DataStreamRelease).
// The callbacks of an error that a write meets on an application's thread
// go to the delivery too (Threading::DeferredCallbacks::HandOver). A stream
// kind with read turns raises its error and opening behind every byte read
// before them (StreamReadTurns::AfterHandOver), whichever thread met the
// failure, the reading thread's own write inside a hand-over included.
//
// A stream kind that reconnects on a thread of its own (its recovery) and
// finds the system refusing that thread owes the reconnect (OweReconnect):
// the stream's reader asks for it again, once a pause, until it starts or
// the stream closes (AskAgainWhileOwed), whichever thread met the drop (the
// reader, a write of the library's own, an application's or a callback's:
// a write's error path counts as asking, ReconnectAsk, from its claim on,
// so the reader does not end before the reconnect is owed), and so does
// every send on the closed stream (AskAgainForReconnect). A device the
// controller only pushes statuses to, which sends nothing, is thus never
// left unconnected. Each outage is told in one Warning, however often the
// reconnect is refused again.
//
// Handlers and consumers are not owned; their owners register and unregister
// them. Each set has its own recursive mutex, held while its members are
// called, so a handler or consumer may register or unregister (itself
// included) from inside its call on the same thread. The calls walk a
// snapshot and re-check membership first, so one removed during the walk is
// not called.
class DataStream : public IDataStream {
public:
    // Keeps the factory until the stream kind calls CreatePacketFilter. A
    // type without a filter leaves the stream without one: packet-receiver
    // registrations are then accepted and dropped.
    DataStream(PacketFilters::PacketFilterType filterType,
               const std::shared_ptr<PacketFilters::IPacketFilterFactory>& filterFactory,
               std::shared_ptr<Logging::IAddTextToLog> logger);
    ~DataStream() override;

    DataStream(const DataStream&) = delete;
    DataStream& operator=(const DataStream&) = delete;

    // "[<name>, <type>] TX (<count> bytes) [<hex bytes>]" at Information in
    // category Communication; nothing for null bytes or a count of 0.
    void LogBytesWritten(const std::byte* bytes, unsigned count) override;
    // Each handler gets its own copy of the bytes, synchronously, in
    // registration order; nothing for null bytes or a count of 0.
    void NotifyBytesWritten(const std::byte* bytes, unsigned count) override;
    // A null handler is ignored; a handler is held at most once.
    void RegisterBytesWrittenHandler(IBytesWrittenHandler* handler) override;
    void UnregisterBytesWrittenHandler(IBytesWrittenHandler* handler) override;

    // Calls every consumer synchronously; the application callbacks they
    // raise run once the consumers' lock is let go, never under it (a
    // callback may close a device on the stream). Stream kinds raise 80
    // (opened) on every successful open and 79 (error) each time they take
    // their error path.
    void Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;
    // Also (un)registers the consumer with the packet filter when the filter
    // raises notifications of its own (receive inactivity, 77 and 78), after
    // the stream's own consumer lock is released.
    void RegisterNotificationConsumer(Devices::Features::INotificationConsumer* consumer) override;
    void UnregisterNotificationConsumer(Devices::Features::INotificationConsumer* consumer) override;

    // Inside the stream (DataStreamRelease) while `work` runs, its callbacks
    // handed as Threading::DeferredCallbacks::StreamScope says.
    void RunCallerCallbacks(const std::function<void()>& work) override;

    // Forwarded to the packet filter; dropped when there is none.
    void RegisterPacketReceiver(PacketFilters::IReceivePacket* receiver) override;
    void UnregisterPacketReceiver(PacketFilters::IReceivePacket* receiver) override;

protected:
    friend class DataStreamRelease;

    // The stream's last owner let it go while some thread was inside it
    // (see DataStreamRelease); it is destroyed once every such thread has
    // left. Gives the connection back, so the same port or address opens
    // again at once, and stops what would keep the stream's threads going:
    // the reader ends its pass and no reconnect starts. Waits for none of
    // the stream's threads: it is called on the thread that let the stream
    // go, which may be one of them (and hold the stream's own locks), or one
    // that such a thread waits for.
    virtual void StopForRelease() {}

    // Asks the factory for a filter of the stream's type that names this
    // stream in its log lines, and lets the factory go. Each stream kind calls
    // it last in its constructor (before it opens anything): the filter's
    // watchdog thread asks the stream for its display names, which are the
    // stream kind's and must not be asked for while it is still being built.
    // Only the first call does anything.
    void CreatePacketFilter();

    // "[" + display name + ", " + type display name + "] ", asked anew at
    // each call: the prefix of every log line of a stream.
    std::string GetLogPrefix();

    std::shared_ptr<Logging::IAddTextToLog> GetLogger() const;

    // Where the stream's own threads hand their callbacks: each marks
    // itself with it (Threading::CallbackDelivery::Mark) for its whole body.
    Threading::CallbackDelivery& GetCallbackDelivery() { return callbacks_; }

    // The stream kind's recovery found no thread (the system refused one
    // past the worker's start limit): the reconnect is owed, asked for
    // again `askAgainAfter` after each refusal. The first refusal since the
    // last start logs "[<type>] Reconnect postponed: no thread for it;
    // asked for again until one is given" at Warning. Any thread.
    void OweReconnect(std::chrono::milliseconds askAgainAfter);
    // The stream kind's recovery started: nothing is owed, and the next
    // refusal is told again. Any thread.
    void ReconnectStarted();
    // A reconnect owed is asked for now (StartOwedReconnect); nothing
    // otherwise. Any thread; blocks while the start asks for its thread.
    void AskAgainForReconnect();
    // Counts a reconnect as being asked for while it lives: made by a
    // thread that claims the stream's error path, at the claim, and kept
    // until the path has run, so a reader that meets the same drop
    // meanwhile asks again (AskAgainWhileOwed) should the path's reconnect
    // be refused. Any thread; never blocks.
    class ReconnectAsk {
    public:
        explicit ReconnectAsk(DataStream& stream) : stream_(stream) { ++stream_.reconnectAsks_; }
        ~ReconnectAsk() { --stream_.reconnectAsks_; }
        ReconnectAsk(const ReconnectAsk&) = delete;
        ReconnectAsk& operator=(const ReconnectAsk&) = delete;

    private:
        DataStream& stream_;
    };
    // On the stream's reader, once its loop has ended (and its error path
    // run, when it met the drop itself): asks again, one pause after
    // another, while a reconnect is owed or being asked for elsewhere,
    // until it has started, no longer needs to (the stream is open, let go
    // or being destroyed: StartOwedReconnect owes nothing then) or
    // `thread`'s run is asked to stop. Its pauses end at once on that stop.
    void AskAgainWhileOwed(const Threading::WorkerThread& thread);
    // Starts the owed reconnect: the stream kind's recovery start, which
    // either starts (ReconnectStarted), is refused again (OweReconnect) or
    // finds no reconnect needed. Nothing by default.
    virtual void StartOwedReconnect() {}

    // How long an open waits, once its reader's start has returned, for a
    // reader the system begins late (WorkerThread::AwaitBegun): the first
    // request on the new connection (the device list's probe, the connect's
    // request for hardware information) waits 2 s for its reply, which only
    // a running reader reads. As long as an open waits for a discovery pass
    // under way; a reader not begun by then counts as no thread.
    static constexpr std::chrono::milliseconds ReaderBeginLimit{10000};

    // Empty when the stream has no filter (or after ReleasePacketFilter).
    std::shared_ptr<PacketFilters::IPacketDistributer> GetPacketFilter() const;

    // Tells the filter that the bytes of a new connection come next, so a
    // packet the previous connection left half-received is dropped rather
    // than completed with the new connection's first bytes. Each stream kind
    // calls it on every open, before its reader starts.
    void DropPartialPacket();

    // Drops the filter. Each stream kind calls it first thing in its
    // destructor, once its reader has stopped: the filter's watchdog asks the
    // stream for its display names from its own thread, and must be gone
    // before the stream kind's part of the object is.
    void ReleasePacketFilter();

private:
    const std::shared_ptr<Logging::IAddTextToLog> logger_;

    mutable std::mutex filterMutex_;
    const PacketFilters::PacketFilterType filterType_;
    std::shared_ptr<PacketFilters::IPacketFilterFactory> filterFactory_;
    std::shared_ptr<PacketFilters::IPacketDistributer> filter_;

    std::recursive_mutex handlerMutex_;
    // Registration order; each handler at most once.
    std::vector<IBytesWrittenHandler*> handlers_;

    Devices::Features::NotificationProvider consumers_;

    // The threads inside the stream, and whether its last owner has let it
    // go: read and changed only by DataStreamRelease.
    std::atomic<std::uint32_t> releaseState_{0};

    // A reconnect is owed; asks for it under way; the owed outage is told;
    // the pause before asking again.
    std::atomic<bool> reconnectOwed_{false};
    std::atomic<unsigned> reconnectAsks_{0};
    std::atomic<bool> reconnectOwedTold_{false};
    std::atomic<std::chrono::milliseconds::rep> askAgainAfter_{0};

    // Idle by the time the stream is destroyed (its calls hold the stream),
    // so its destruction only ends a waiting thread.
    Threading::CallbackDelivery callbacks_;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
