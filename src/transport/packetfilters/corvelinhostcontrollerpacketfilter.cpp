#include "transport/packetfilters/corvelinhostcontrollerpacketfilter.h"

#include <algorithm>
#include <new>

#include "threading/lockguard.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Transport::PacketFilters {

namespace {

constexpr std::size_t HeaderLength = 6;
constexpr std::byte DataFollowsFlag{0x80};

std::string ToHexText(const std::vector<std::byte>& bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) {
            text.push_back(' ');
        }
        const auto value = std::to_integer<unsigned>(bytes[i]);
        text.push_back(digits[value >> 4]);
        text.push_back(digits[value & 0x0F]);
    }
    return text;
}

}  // namespace

CorvelinHostControllerPacketFilter::CorvelinHostControllerPacketFilter(
    std::shared_ptr<Logging::IAddTextToLog> logger, DataStreams::IGetDataStreamDisplayName& displayNameProvider,
    DataStreams::IGetDataStreamTypeDisplayName& typeDisplayNameProvider, std::chrono::milliseconds inactivityWindow)
    : inactivityWindow_(inactivityWindow),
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
    return "[" + displayNameProvider_.GetDataStreamDisplayName() + ", " +
           typeDisplayNameProvider_.GetDataStreamTypeDisplayName() + "] ";
}

// Runs in the constructor, before any other thread can see the filter.
void CorvelinHostControllerPacketFilter::StartWatchdog() {
    if (!watchdogTimer_) {
        try {
            watchdogTimer_ = std::make_shared<Timing::BackgroundTimer>(inactivityWindow_, this, nullptr);
        } catch (const std::exception&) {
            watchdogTimer_.reset();
        }
    }
    if (watchdogTimer_) {
        dataSeen_ = true;
        lastDataReceived_.reset();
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

void CorvelinHostControllerPacketFilter::ResetWatchdog() {
    Threading::LockGuard lock(watchdogMutex_);
    dataSeen_ = true;
    timespec now{};
    if (dateTimeUtilities_.GetNow(now)) {
        lastDataReceived_ = now;
    }
    if (warningRaised_) {
        warningRaised_ = false;
        if (logger_) {
            logger_->LogLine(Logging::LogLevel::Information, Logging::LogCategory::Internal,
                             GetLogPrefix() + "Communications re-established.");
        }
        Notify(ZORV_NotificationId_CommunicationsReestablished, 0, 0);
    }
}

void CorvelinHostControllerPacketFilter::BackgroundTimerElapsedCallback() {
    Threading::LockGuard lock(watchdogMutex_);
    if (dataSeen_) {
        dataSeen_ = false;
        return;
    }
    if (warningRaised_) {
        return;
    }
    warningRaised_ = true;
    if (logger_) {
        std::string text = GetLogPrefix() + "RX inactivity window (" + std::to_string(inactivityWindow_.count()) +
                           " ms) exceeded. ";
        if (lastDataReceived_) {
            timespec when = *lastDataReceived_;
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
    receivers_.insert(receiver);
}

void CorvelinHostControllerPacketFilter::UnregisterPacketReceiver(IReceivePacket* receiver) {
    Threading::LockGuard lock(receiversMutex_);
    receivers_.erase(receiver);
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

bool CorvelinHostControllerPacketFilter::IsPacketComplete() const {
    const std::size_t size = receiveBuffer_.size();
    if (size < HeaderLength) {
        return false;
    }
    if ((receiveBuffer_[4] & DataFollowsFlag) == std::byte{0}) {
        return true;
    }
    return size == HeaderLength + Utilities::ByteUtilities::ReadLittleEndianUInt16(2, receiveBuffer_);
}

std::size_t CorvelinHostControllerPacketFilter::BytesMissing() const {
    const std::size_t size = receiveBuffer_.size();
    if (size < HeaderLength) {
        return HeaderLength - size;
    }
    if ((receiveBuffer_[4] & DataFollowsFlag) == std::byte{0}) {
        return 0;
    }
    const std::size_t total = HeaderLength + Utilities::ByteUtilities::ReadLittleEndianUInt16(2, receiveBuffer_);
    return total > size ? total - size : 0;
}

void CorvelinHostControllerPacketFilter::ReceiveBytes(const std::byte* bytes, unsigned count) {
    if (bytes == nullptr || count == 0) {
        return;
    }
    // The bytes of one call arrived together, so one watchdog reset covers them.
    ResetWatchdog();
    unsigned offset = 0;
    while (offset < count) {
        // Copy exactly what the packet in progress still lacks, so framing
        // costs one copy per packet rather than one step per byte.
        const std::size_t take = std::min<std::size_t>(BytesMissing(), count - offset);
        receiveBuffer_.insert(receiveBuffer_.end(), bytes + offset, bytes + offset + take);
        offset += static_cast<unsigned>(take);
        if (!IsPacketComplete()) {
            continue;
        }
        // Moved out before anyone sees it: a receiver may feed a reply back in
        // on this thread, which must start with an empty buffer.
        const std::vector<std::byte> packet = std::move(receiveBuffer_);
        receiveBuffer_ = std::vector<std::byte>();
        LogPacket(packet);
        Broadcast(packet);
    }
}

void CorvelinHostControllerPacketFilter::LogPacket(const std::vector<std::byte>& packet) {
    if (!logger_) {
        return;
    }
    logger_->LogLine(Logging::LogLevel::Information, Logging::LogCategory::Communication,
                     GetLogPrefix() + "RX (" + std::to_string(packet.size()) + " bytes) [" +
                         ToHexText(packet) + "]");
}

void CorvelinHostControllerPacketFilter::Broadcast(const std::vector<std::byte>& packet) {
    Threading::LockGuard lock(receiversMutex_);
    if (receivers_.empty()) {
        return;
    }
    std::vector<IReceivePacket*> snapshot;
    try {
        snapshot.assign(receivers_.begin(), receivers_.end());
    } catch (const std::bad_alloc&) {
        return;
    }
    for (IReceivePacket* receiver : snapshot) {
        if (receivers_.contains(receiver)) {
            receiver->ReceivePacket(packet.data(), static_cast<unsigned>(packet.size()));
        }
    }
}

}  // namespace Corvelin::MotionControl::Transport::PacketFilters
