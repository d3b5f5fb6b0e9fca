#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "utilities/inotificationprovider.h"
#include "utilities/notificationprovider.h"
#include "logging/iaddtexttolog.h"
#include "threading/callbackdelivery.h"
#include "timing/backgroundtimer.h"
#include "timing/ibackgroundtimerelapsedcallback.h"
#include "transport/datastreams/ibytereceiver.h"
#include "transport/datastreams/igetdatastreamdisplayname.h"
#include "transport/datastreams/igetdatastreamtypedisplayname.h"
#include "transport/packetfilters/ipacketdistributer.h"
#include "utilities/datetimeutilities.h"

namespace Corvelin::MotionControl::Transport::PacketFilters {

// Cuts the bytes a stream receives into host-controller packets and hands
// each to every registered receiver; watches the flow for silence.
//
// Framing: a packet is complete at six bytes when bit 0x80 of byte 4 is
// clear (header only), else when it holds the 16-bit data length of bytes
// 2-3 plus six. Bytes may arrive split in any way; nothing is validated, and
// the byte after a packet always starts the next header. Each packet is
// logged ("RX (n bytes) [..]", Information, Communication, made only when an
// output takes it), moved out of the receive buffer and then broadcast, so a
// reply fed back in from inside a receiver (simulated stream) starts a
// packet of its own. The header is gathered in a fixed array and the packet
// buffer is sized once per packet, so one-byte reads cost no appends; the
// two packet buffers are reused, so framing allocates nothing once they have
// grown to the largest packet.
//
// A partial packet is dropped (and logged) only where it cannot be
// completed by what follows: when its last byte came an inactivity window or
// more before the next bytes, or the watchdog reported a silence since (no
// real packet takes the inactivity window to arrive, so a header that
// claimed too many bytes, or garbage, cannot hold framing off for longer
// than one window), and when the stream opens a new connection
// (DropPartialPacket).
//
// Behind a reader that looks at its connection (SetWatchedByReader), time
// between calls is no silence: a process stopped or starved for seconds
// finds the peer's bytes waiting when it reads on. There a silence is only
// what the reader proved: it found the connection empty at two moments a
// window or more apart with no byte read in between (NothingWaiting). Such a
// proof stands in for the time rule above and for the watchdog's count, so
// a stall drops nothing and raises no 77, while a peer that fell silent
// mid-packet still has its partial packet dropped, one window (and at most
// one of the reader's waits) after its last byte.
//
// Watchdog: a background timer ticks every inactivity window. The reader
// only counts its activity in an atomic (once per call and once per packet
// that starts later in the call, no lock and no clock read); a tick that finds the count unchanged
// since the previous one logs a Warning and raises 77 once per silence,
// handed to the owning stream's callback delivery when the filter has one,
// so that it runs where the stream's other notifications run and in the
// order raised with them (78 included). The
// next activity, even a packet later in the same call, logs
// "Communications re-established." and raises 78; only then is a lock
// taken. The time of the last data, quoted in the warning, is stamped from
// the coarse clock at each packet and at the first activity after a tick.
//
// One thread at a time feeds ReceiveBytes (the stream's reader), so the
// receive buffers have no lock. Receivers and consumers are walked under
// their recursive locks over a snapshot, so they may unregister themselves.
class CorvelinHostControllerPacketFilter : public Timing::IBackgroundTimerElapsedCallback,
                                           public DataStreams::IByteReceiver,
                                           public Devices::Features::INotificationProvider,
                                           public IPacketDistributer {
public:
    static constexpr std::chrono::milliseconds DefaultInactivityWindow{2500};

    // The two providers and `streamCallbacks` are the owning stream's; they
    // are not owned and must outlive the filter. `streamCallbacks` may be
    // null (a filter without a stream): the silence callbacks then run on
    // the watchdog's own delivery. Starts the watchdog before returning.
    CorvelinHostControllerPacketFilter(std::shared_ptr<Logging::IAddTextToLog> logger,
                                       DataStreams::IGetDataStreamDisplayName& displayNameProvider,
                                       DataStreams::IGetDataStreamTypeDisplayName& typeDisplayNameProvider,
                                       std::chrono::milliseconds inactivityWindow = DefaultInactivityWindow,
                                       Threading::CallbackDelivery* streamCallbacks = nullptr);
    // Stops the watchdog: no tick runs once the destructor has begun.
    ~CorvelinHostControllerPacketFilter() override;

    CorvelinHostControllerPacketFilter(const CorvelinHostControllerPacketFilter&) = delete;
    CorvelinHostControllerPacketFilter& operator=(const CorvelinHostControllerPacketFilter&) = delete;

    // The watchdog tick, on the timer's thread.
    void BackgroundTimerElapsedCallback() override;

    // Adding twice keeps one entry; removing an absent receiver does nothing.
    void RegisterPacketReceiver(IReceivePacket* receiver) override;
    void UnregisterPacketReceiver(IReceivePacket* receiver) override;

    void Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;
    void RegisterNotificationConsumer(Devices::Features::INotificationConsumer* consumer) override;
    void UnregisterNotificationConsumer(Devices::Features::INotificationConsumer* consumer) override;

    // A null pointer is ignored.
    void ReceiveBytes(const std::byte* bytes, unsigned count) override;
    void DropPartialPacket() override;
    void SetWatchedByReader(bool watched) override;
    void NothingWaiting(std::chrono::steady_clock::time_point when) override;

    bool IsWatchdogRunning() const;
    std::chrono::milliseconds GetInactivityWindow() const { return inactivityWindow_; }

private:
    static constexpr std::size_t HeaderLength = 6;
    // The time stamp of a filter that has framed no packet yet.
    static constexpr std::int64_t NoTime = -1;

    std::string GetLogPrefix();
    // On the feeding thread: counts activity and ends a reported silence.
    void NoteActivity();
    void NoteActivitySlow();
    void ReestablishCommunications();
    void StampLastData();
    // Drops what is buffered when a new connection or a silence asks for it.
    void DropPartialPacketIfAsked();
    // Drops and logs what is buffered (nothing when it is empty).
    void DropPartialPacket(const char* reason);
    void DeliverPacket();
    void Broadcast(const std::vector<std::byte>& packet);
    void StartWatchdog();

    const std::chrono::milliseconds inactivityWindow_;
    // The owning stream's; not owned; null without one.
    Threading::CallbackDelivery* const streamCallbacks_;
    Utilities::DateTimeUtilities dateTimeUtilities_;
    std::shared_ptr<Logging::IAddTextToLog> logger_;
    DataStreams::IGetDataStreamDisplayName& displayNameProvider_;
    DataStreams::IGetDataStreamTypeDisplayName& typeDisplayNameProvider_;

    // Feeding thread only. The first bytes of the packet in progress (its
    // header), the packet itself once its header is complete (sized to the
    // whole packet then, so bytes are copied in place, not appended one at a
    // time), its length (0 before), how many of its bytes have come, and the
    // storage of the last packet delivered, kept for the next one.
    std::array<std::byte, HeaderLength> header_{};
    std::vector<std::byte> receiveBuffer_;
    std::size_t packetLength_ = 0;
    std::size_t received_ = 0;
    std::vector<std::byte> spareBuffer_;
    // When the last byte of a partial packet came (coarse monotonic clock,
    // nanoseconds); read only while a packet is partial.
    std::int64_t partialSince_ = 0;

    // Written by the feeding thread (a single writer, so a plain
    // load-and-store counts), compared by the watchdog.
    std::atomic<std::uint64_t> activity_{1};
    // Nanoseconds since the epoch (coarse clock) of the last packet, or of
    // the first activity after a tick when that is later; NoTime before any.
    std::atomic<std::int64_t> lastDataTime_{NoTime};
    // Set by each tick: the next activity stamps lastDataTime_.
    std::atomic<bool> stampWanted_{true};
    // Raised by the watchdog, cleared under watchdogMutex_.
    std::atomic<bool> warningRaised_{false};
    // The activity count at which the watchdog found silence (0: none): a
    // partial packet still waiting at that count is dropped.
    std::atomic<std::uint64_t> silentAtActivity_{0};
    std::atomic<bool> newConnection_{false};
    // A reader proves silences (SetWatchedByReader).
    std::atomic<bool> watchedByReader_{false};
    // Feeding side (NothingWaiting never runs at once with ReceiveBytes):
    // the activity count at the first empty connection found since the last
    // activity (0: none yet), and when (steady clock, nanoseconds).
    std::uint64_t emptyAtActivity_ = 0;
    std::int64_t emptySince_ = 0;
    // The activity count at which the reader proved a window of silence
    // (0: none): a partial packet still waiting at that count is dropped,
    // and the watchdog reports the silence.
    std::atomic<std::uint64_t> quietAtActivity_{0};
    // Set by the feeding thread while it hands the callbacks of the packets
    // it delivered over: that may wait for room while an application
    // callback holds its stream's delivery up, and the stream is then not
    // read, which is no silence of the peer.
    std::atomic<bool> handingOver_{false};

    // Guarded by watchdogMutex_: the count the previous tick saw.
    std::uint64_t activitySeenByTick_ = 0;

    Devices::Features::NotificationProvider consumers_;

    // Replaced (never changed in place) under receiversMutex_ whenever the
    // set changes, so a broadcast takes its snapshot without allocating.
    std::recursive_mutex receiversMutex_;
    std::unordered_set<IReceivePacket*> receivers_;
    std::shared_ptr<const std::vector<IReceivePacket*>> receiversSnapshot_;

    std::shared_ptr<Timing::BackgroundTimer> watchdogTimer_;
    std::recursive_mutex watchdogMutex_;
};

}  // namespace Corvelin::MotionControl::Transport::PacketFilters
