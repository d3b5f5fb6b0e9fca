/*
 * Holds what device features share: the dispatch keys, the logger, the command binding, the time
 * of the last accepted message and the notification consumers. Binding comes first, through
 * InitializeQelMessageProcessor; after that, packets reach ProcessQelMessage and accepted ones are
 * stamped, which wakes waiting commands. Keys and logger have a mutex each, since they can be
 * replaced while other threads read them.
 */
#include "devices/features/framework/devicefeature.h"

#include <utility>

#include "protocol/commandname.h"
#include "protocol/iinitializecomms.h"
#include "transport/datastreams/idatastream.h"

namespace Corvelin::MotionControl::Devices::Features {

DeviceFeature::DeviceFeature(FirmwareVersion requiredFirmwareVersion, std::vector<QelProcessorKey> keys,
                             std::shared_ptr<Protocol::Qel::IInitializeComms> command)
    : command_(std::move(command)), keys_(std::move(keys)), requiredFirmwareVersion_(requiredFirmwareVersion) {}

std::vector<QelProcessorKey> DeviceFeature::GetCommandKeysForProcessMessage() const {
    // The copy is made under the lock, so a caller can walk its keys while
    // SetCommandKeysForProcessMessage replaces the stored ones.
    std::lock_guard lock(keysMutex_);
    return keys_;
}

void DeviceFeature::SetCommandKeysForProcessMessage(std::vector<QelProcessorKey> keys) {
    std::lock_guard lock(keysMutex_);
    keys_ = std::move(keys);
}

std::chrono::steady_clock::time_point DeviceFeature::GetLastMessageProcessedAt() const {
    return lastMessageProcessedAt_.Get();
}

bool DeviceFeature::WaitForMessageProcessedAfter(std::chrono::steady_clock::time_point after,
                                                 std::optional<std::chrono::steady_clock::time_point> deadline,
                                                 const std::stop_token& cancel) const {
    return lastMessageProcessedAt_.WaitUntilLaterThan(after, deadline, cancel);
}

bool DeviceFeature::WaitEndsWhenChannelStops() const { return endsWhenChannelStops_; }

void DeviceFeature::MoveStoppedBeforeCompletion() const {
    std::shared_ptr<Logging::IAddTextToLog> logger;
    {
        // The pointer is copied under the lock and used after it is released. The copy keeps the
        // logger alive if another call replaces logger_ meanwhile, and slow logging does not hold
        // up other users of the mutex.
        std::lock_guard lock(loggerMutex_);
        logger = logger_;
    }
    if (logger) {
        logger->LogLine(Logging::LogLevel::Warning, Logging::LogCategory::Internal,
                        "The move stopped before it completed");
    }
}

// The stamp has to follow the processing of the packet: a command woken by it goes on to read the
// data that ProcessQelMessage stored.
void DeviceFeature::SetLastMessageProcessedAt(std::chrono::steady_clock::time_point time) {
    lastMessageProcessedAt_.Set(time);
}

const FirmwareVersion& DeviceFeature::GetRequiredFirmwareVersion() const { return requiredFirmwareVersion_; }

void DeviceFeature::InitializeQelMessageProcessor(std::shared_ptr<Logging::IAddTextToLog> logger,
                                                  IGetRemoteAddress* address, IGetRemoteChannel* channel,
                                                  std::shared_ptr<Transport::DataStreams::IDataStream> stream) {
    {
        // This scope ends before InitializeComms is called. The mutex is not recursive, so a
        // binding step that logged through this feature would deadlock if the lock were still
        // held.
        std::lock_guard lock(loggerMutex_);
        logger_ = std::move(logger);
    }
    // A feature built without a command object has nothing to bind.
    if (command_) {
        command_->InitializeComms(address, channel, std::move(stream));
    }
}

ResultCode DeviceFeature::AddTextToLog(Logging::LogLevel level, Logging::LogCategory category,
                                       const std::string& message) {
    std::shared_ptr<Logging::IAddTextToLog> logger;
    {
        std::lock_guard lock(loggerMutex_);
        logger = logger_;
    }
    // Unlike MoveStoppedBeforeCompletion, which silently does nothing without a logger, this
    // reports the missing logger to the caller.
    if (!logger) {
        return ResultCode::Fail;
    }
    return logger->AddTextToLog(level, category, message);
}

bool DeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/, const std::vector<std::byte>& /*packet*/) {
    return false;
}

// The expectation is text, so a caller can describe something other than one exact length. The
// protected overloads end here: for an 88-byte hardware-information reply, the id is turned into
// its name, 90 into "90", and the line reads "(88 bytes, expected 90)".
void DeviceFeature::LogUnexpectedSize(Logging::IAddTextToLog& log, std::string_view messageName, std::size_t actual,
                                      std::string_view expectation) {
    std::string text = "Received ";
    text.append(messageName);
    text.append(" packet with unexpected size (" + std::to_string(actual) + " bytes, expected ");
    text.append(expectation);
    text.append("). The packet was ignored.");
    // A line that cannot be logged changes nothing for the ignored packet.
    log.LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal, text);
}

void DeviceFeature::LogUnexpectedSize(std::uint16_t messageId, std::size_t actual, std::size_t expected) {
    LogUnexpectedSize(Protocol::Qel::HostControllerProtocol::CommandName(messageId), actual, expected);
}

void DeviceFeature::LogUnexpectedSize(std::string_view messageName, std::size_t actual, std::size_t expected) {
    // The feature passes itself as the log, so the line goes to the logger that the module handed
    // over.
    LogUnexpectedSize(*this, messageName, actual, std::to_string(expected));
}

void DeviceFeature::Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) {
    notificationProvider_.Notify(id, param1, param2);
}

void DeviceFeature::RegisterNotificationConsumer(INotificationConsumer* consumer) {
    notificationProvider_.RegisterNotificationConsumer(consumer);
}

void DeviceFeature::UnregisterNotificationConsumer(INotificationConsumer* consumer) {
    notificationProvider_.UnregisterNotificationConsumer(consumer);
}

}  // namespace Corvelin::MotionControl::Devices::Features
