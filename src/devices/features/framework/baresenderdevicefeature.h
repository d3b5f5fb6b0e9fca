#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "devices/features/framework/iqelmessageprocessor.h"
#include "devices/firmwareversion.h"
#include "protocol/qelmessageutilities.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// A feature that only writes one kind of message to the device's stream,
// with no command object, no processor key, no cache and no reply. The
// module binds it as it binds every processor (address and channel
// providers, stream), and the binding is kept under a lock as a command
// object keeps its own, so a send on an application thread sees the binding
// whole.
//
// Sends run on the caller's thread and write one packet without waiting.
class BareSenderDeviceFeature : public IQelMessageProcessor {
public:
    ~BareSenderDeviceFeature() override = default;

    BareSenderDeviceFeature(const BareSenderDeviceFeature&) = delete;
    BareSenderDeviceFeature& operator=(const BareSenderDeviceFeature&) = delete;

    // None: no received packet reaches the feature.
    std::vector<QelProcessorKey> GetCommandKeysForProcessMessage() const override;
    const FirmwareVersion& GetRequiredFirmwareVersion() const override;
    // Keeps the stream and both providers; the logger is not needed.
    void InitializeQelMessageProcessor(std::shared_ptr<Logging::IAddTextToLog> logger, IGetRemoteAddress* address,
                                       IGetRemoteChannel* channel,
                                       std::shared_ptr<Transport::DataStreams::IDataStream> stream) override;
    // Always false.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;
    void SetLastMessageProcessedAt(std::chrono::steady_clock::time_point time) override;

    bool IsQelMessageProcessorInitialized() const;

protected:
    explicit BareSenderDeviceFeature(FirmwareVersion requiredFirmwareVersion);

    // A header-only message from the host to the device (or to
    // `destination` when given; it is not kept): `unbound` before the module
    // has bound the feature, 5 without an address, else the stream's write
    // result.
    ResultCode SendHeader(std::uint16_t id, std::byte param1, std::byte param2, ResultCode unbound,
                          IGetRemoteAddress* destination = nullptr) const;
    // A data message without channel word: 19 before the module has bound
    // the feature, 5 without a device address, else the stream's write
    // result.
    ResultCode SendData(std::uint16_t id, const std::byte* data, std::uint16_t length) const;
    // The message builder on the bound providers (none before binding).
    Utilities::QelMessageUtilities BoundMessageUtilities() const;

private:
    struct Binding {
        bool initialized = false;
        std::shared_ptr<Transport::DataStreams::IDataStream> stream;
        IGetRemoteAddress* address = nullptr;
        IGetRemoteChannel* channel = nullptr;
    };
    Binding GetBinding() const;

    const FirmwareVersion requiredFirmwareVersion_;
    mutable std::mutex bindingMutex_;
    Binding binding_;
    // Kept for the module; nothing reads it.
    std::atomic<std::chrono::steady_clock::rep> lastMessageProcessedAt_{0};
};

}  // namespace Corvelin::MotionControl::Devices::Features
