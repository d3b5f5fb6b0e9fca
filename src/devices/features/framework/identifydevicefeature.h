#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "devices/features/framework/iidentifydevicefeature.h"
#include "devices/features/framework/iqelmessageprocessor.h"
#include "devices/features/framework/irackidentifydevicefeature.h"
#include "devices/firmwareversion.h"
#include "protocol/motherboardaddressprovider.h"

namespace Corvelin::MotionControl::Devices::Features {

// Asks a controller to identify itself. A standalone controller is sent the
// identify message at its own address. A rack bay cannot be addressed for
// this: the message goes to the rack's motherboard and names the bay by its
// logical channel number.
//
// The feature writes straight to the module's stream rather than through a
// command object; it is registered with the module like any feature, which
// binds it, but handles no message.
class IdentifyDeviceFeature : public IQelMessageProcessor,
                              public IIdentifyDeviceFeature,
                              public IRackIdentifyDeviceFeature {
public:
    IdentifyDeviceFeature(FirmwareVersion requiredFirmwareVersion, bool rack);
    ~IdentifyDeviceFeature() override = default;

    IdentifyDeviceFeature(const IdentifyDeviceFeature&) = delete;
    IdentifyDeviceFeature& operator=(const IdentifyDeviceFeature&) = delete;

    // None.
    std::vector<QelProcessorKey> GetCommandKeysForProcessMessage() const override;
    const FirmwareVersion& GetRequiredFirmwareVersion() const override;
    // Keeps the stream and both providers; the logger is not needed.
    void InitializeQelMessageProcessor(std::shared_ptr<Logging::IAddTextToLog> logger, IGetRemoteAddress* address,
                                       IGetRemoteChannel* channel,
                                       std::shared_ptr<Transport::DataStreams::IDataStream> stream) override;
    // Always false.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;
    void SetLastMessageProcessedAt(std::chrono::steady_clock::time_point time) override;

    // 19 before the module has bound the feature. On a rack bay, 10 when the
    // bay's address (0x21 to 0x23) gives no logical channel number.
    ResultCode Identify() override;
    // 10 before the module has bound the feature, 5 when no destination is
    // known, 10 when the stream refuses the bytes.
    ResultCode RackIdentify(const std::byte& channel) override;

    bool IsQelMessageProcessorInitialized() const;

private:
    struct Binding {
        bool initialized = false;
        std::shared_ptr<Transport::DataStreams::IDataStream> stream;
        IGetRemoteAddress* address = nullptr;
        IGetRemoteChannel* channel = nullptr;
    };
    Binding GetBinding() const;

    mutable std::mutex bindingMutex_;
    Binding binding_;
    std::atomic<std::chrono::steady_clock::rep> lastMessageProcessedAt_{0};
    const FirmwareVersion requiredFirmwareVersion_;
    Utilities::MotherboardAddressProvider motherboardAddressProvider_;
    const bool rack_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
