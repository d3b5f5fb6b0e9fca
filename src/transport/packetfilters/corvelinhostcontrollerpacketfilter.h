#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "utilities/inotificationprovider.h"
#include "utilities/notificationprovider.h"
#include "logging/iaddtexttolog.h"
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
// 2-3 plus six. Bytes may arrive split in any way; nothing is validated or
// discarded, and the byte after a packet always starts the next header. Each
// packet is logged ("RX (n bytes) [..]", Information, Communication), moved
// out of the receive buffer and then broadcast, so a reply fed back in from
// inside a receiver (simulated stream) starts a packet of its own.
//
// Watchdog: a background timer ticks every inactivity window. A tick that
// finds no byte since the previous one logs a Warning and raises 77 once per
// silence; the next byte logs "Communications re-established." and raises 78.
//
// One thread at a time feeds ReceiveBytes (the stream's reader), so the
// receive buffer has no lock. Receivers and consumers are walked under their
// recursive locks over a snapshot, so they may unregister themselves.
class CorvelinHostControllerPacketFilter : public Timing::IBackgroundTimerElapsedCallback,
                                           public DataStreams::IByteReceiver,
                                           public Devices::Features::INotificationProvider,
                                           public IPacketDistributer {
public:
    static constexpr std::chrono::milliseconds DefaultInactivityWindow{2500};

    // The two providers are the owning stream; they are not owned and must
    // outlive the filter. Starts the watchdog before returning.
    CorvelinHostControllerPacketFilter(std::shared_ptr<Logging::IAddTextToLog> logger,
                                       DataStreams::IGetDataStreamDisplayName& displayNameProvider,
                                       DataStreams::IGetDataStreamTypeDisplayName& typeDisplayNameProvider,
                                       std::chrono::milliseconds inactivityWindow = DefaultInactivityWindow);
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

    bool IsWatchdogRunning() const;
    std::chrono::milliseconds GetInactivityWindow() const { return inactivityWindow_; }

private:
    // A data length of 65,535 plus the header.
    static constexpr std::size_t MaximumPacketLength = 65535 + 6;

    std::string GetLogPrefix();
    bool IsPacketComplete() const;
    // Bytes still needed to complete the packet in progress; 0 when complete.
    std::size_t BytesMissing() const;
    void LogPacket(const std::vector<std::byte>& packet);
    void Broadcast(const std::vector<std::byte>& packet);
    void StartWatchdog();
    void ResetWatchdog();

    const std::chrono::milliseconds inactivityWindow_;
    Utilities::DateTimeUtilities dateTimeUtilities_;
    std::shared_ptr<Logging::IAddTextToLog> logger_;
    DataStreams::IGetDataStreamDisplayName& displayNameProvider_;
    DataStreams::IGetDataStreamTypeDisplayName& typeDisplayNameProvider_;

    // Guarded by watchdogMutex_.
    bool warningRaised_ = false;
    bool dataSeen_ = true;
    std::optional<timespec> lastDataReceived_;

    std::vector<std::byte> receiveBuffer_;

    Devices::Features::NotificationProvider consumers_;

    std::recursive_mutex receiversMutex_;
    std::unordered_set<IReceivePacket*> receivers_;

    std::shared_ptr<Timing::BackgroundTimer> watchdogTimer_;
    std::recursive_mutex watchdogMutex_;
};

}  // namespace Corvelin::MotionControl::Transport::PacketFilters
