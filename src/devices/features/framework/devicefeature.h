#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/features/framework/idevicefeature.h"
#include "devices/features/framework/lastmessageprocessedtime.h"
#include "utilities/notificationprovider.h"
#include "devices/firmwareversion.h"
#include "protocol/qelprocessorkey.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Protocol::Qel {
class IInitializeComms;
}  // namespace Corvelin::MotionControl::Protocol::Qel

namespace Corvelin::MotionControl::Devices::Features {

// The base of every device feature.
//
// A feature owns one piece of a controller's behaviour. Its product builds it
// with the firmware it needs, the message keys it wants dispatched and its
// command object. The module registers it: InitializeQelMessageProcessor hands
// over the logger and binds the command object, then the module files the
// feature under its keys. For every packet under those keys the module calls
// ProcessQelMessage on the stream's reader thread, and stamps the dispatch time
// when the feature accepts the packet; a command waiting for that reply is
// woken by the stamp. The feature tells its consumers about changes through a
// notification provider of its own.
//
// A concrete feature overrides ProcessQelMessage (the base accepts nothing)
// and keeps its command object under its full interface as well.
class DeviceFeature : public IDeviceFeature {
public:
    DeviceFeature(FirmwareVersion requiredFirmwareVersion, std::vector<QelProcessorKey> keys,
                  std::shared_ptr<Protocol::Qel::IInitializeComms> command);
    DeviceFeature(const DeviceFeature&) = delete;
    DeviceFeature& operator=(const DeviceFeature&) = delete;
    ~DeviceFeature() override = default;

    // A copy of the keys.
    std::vector<QelProcessorKey> GetCommandKeysForProcessMessage() const override;
    // The clock's epoch until the first message is accepted.
    std::chrono::steady_clock::time_point GetLastMessageProcessedAt() const override;
    bool WaitForMessageProcessedAfter(std::chrono::steady_clock::time_point after,
                                      std::optional<std::chrono::steady_clock::time_point> deadline,
                                      const std::stop_token& cancel) const override;
    // Whether the feature's waits end when its channel stops
    // (EndWaitsWhenChannelStops).
    bool WaitEndsWhenChannelStops() const override;
    // Logs at Warning that the move stopped before completing.
    void MoveStoppedBeforeCompletion() const override;
    const FirmwareVersion& GetRequiredFirmwareVersion() const override;
    // Keeps the logger and binds the command object.
    void InitializeQelMessageProcessor(std::shared_ptr<Logging::IAddTextToLog> logger, IGetRemoteAddress* address,
                                       IGetRemoteChannel* channel,
                                       std::shared_ptr<Transport::DataStreams::IDataStream> stream) override;
    // Forwarded to the feature's own notification provider.
    void Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;
    void RegisterNotificationConsumer(INotificationConsumer* consumer) override;
    void UnregisterNotificationConsumer(INotificationConsumer* consumer) override;
    // Replaces the keys; has no effect on a module that registered the
    // feature already.
    void SetCommandKeysForProcessMessage(std::vector<QelProcessorKey> keys) override;
    // 5 (Fail) until the module has handed over a logger, else the logger's
    // result.
    ResultCode AddTextToLog(Logging::LogLevel level, Logging::LogCategory category,
                            const std::string& message) override;
    // The base accepts nothing.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;
    // Stores the time and wakes the commands waiting for a reply.
    void SetLastMessageProcessedAt(std::chrono::steady_clock::time_point time) override;

    // Logs to `log` (Error, Internal) "Received <messageName> packet with
    // unexpected size (<actual> bytes, expected <expectation>). The packet was
    // ignored." Every size complaint of a feature is this line.
    static void LogUnexpectedSize(Logging::IAddTextToLog& log, std::string_view messageName, std::size_t actual,
                                  std::string_view expectation);

protected:
    // Called by a move, home or pulse-parameter acquisition that waits for
    // its completion, in its constructor: a stop reported for its channel
    // ends the wait (5, Fail, and a Warning).
    void EndWaitsWhenChannelStops() { endsWhenChannelStops_ = true; }

    // The size complaint for a message named by its id (CommandName).
    void LogUnexpectedSize(std::uint16_t messageId, std::size_t actual, std::size_t expected);
    // The size complaint for a message whose id does not name it (a
    // sub-message block shares its id with every other block).
    void LogUnexpectedSize(std::string_view messageName, std::size_t actual, std::size_t expected);

    Utilities::ByteUtilities byteUtilities_;

private:
    std::shared_ptr<Protocol::Qel::IInitializeComms> command_;
    mutable std::mutex keysMutex_;
    std::vector<QelProcessorKey> keys_;
    mutable std::mutex loggerMutex_;
    std::shared_ptr<Logging::IAddTextToLog> logger_;
    LastMessageProcessedTime lastMessageProcessedAt_;
    const FirmwareVersion requiredFirmwareVersion_;
    NotificationProvider notificationProvider_;
    bool endsWhenChannelStops_ = false;
};

}  // namespace Corvelin::MotionControl::Devices::Features
