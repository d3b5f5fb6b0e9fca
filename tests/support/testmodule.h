#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "utilities/inotificationprovider.h"
#include "devices/features/framework/iqelmessageprocessor.h"
#include "devices/idetails.h"
#include "protocol/igetremoteaddress.h"
#include "protocol/igetremotechannel.h"
#include "devices/ipackethandlerregistration.h"
#include "devices/ipacketstransceivedhandlerregistration.h"
#include "devices/iwritepacket.h"
#include "devices/qelmodule.h"
#include "logging/iaddtexttolog.h"
#include "transport/datastreams/idatastream.h"
#include "transport/packetfilters/ireceivepacket.h"

namespace Corvelin::MotionControl::Testing {

// A minimal product on top of QelModule for tests of the module and of
// features: it owns the features added to it, registers them as message
// processors and notification providers when it is initialised, and
// publishes the interfaces a product class would (packet receiver, remote
// address and channel, details, raw writes, callback registrations).
//
//   TestModule module;                      // channel ident 0x01
//   auto feature = module.Add(std::make_shared<SomeFeature>(...));
//   module.Initialize(std::byte{0x50}, log, stream);
//
// The destructor unregisters the module from its stream and from its
// features before the features go.
class TestModule : public Devices::QelModule,
                   public Transport::PacketFilters::IReceivePacket,
                   public Devices::IGetRemoteAddress,
                   public Devices::IGetRemoteChannel,
                   public Devices::IDetails,
                   public Devices::IWritePacket,
                   public Devices::IPacketHandlerRegistration,
                   public Devices::IPacketsTransceivedHandlerRegistration {
public:
    // The remote channel ident the features send; none when empty. `group`
    // is published to the feature lookup; may be null.
    explicit TestModule(std::optional<std::byte> channel = std::byte{0x01},
                        std::shared_ptr<Devices::Features::IDeviceFeatureGroup> group = nullptr);
    ~TestModule() override;

    // Keeps `feature`; it is registered as a message processor and as a
    // notification provider (where it is one) by Initialize. A feature
    // added after Initialize is registered at once.
    template <typename Feature>
    std::shared_ptr<Feature> Add(std::shared_ptr<Feature> feature) {
        Devices::Features::IQelMessageProcessor* processor = nullptr;
        Devices::Features::INotificationProvider* provider = nullptr;
        if constexpr (std::is_base_of_v<Devices::Features::IQelMessageProcessor, Feature>) {
            processor = feature.get();
        }
        if constexpr (std::is_base_of_v<Devices::Features::INotificationProvider, Feature>) {
            provider = feature.get();
        }
        Keep(feature, processor, provider);
        return feature;
    }

    // Binds the module at `address`; the stream is also its distributer.
    void Initialize(std::byte address, std::shared_ptr<Logging::IAddTextToLog> logger,
                    std::shared_ptr<Transport::DataStreams::IDataStream> stream);

    void SetLogicalChannelNumber(std::optional<std::int64_t> channel);
    void SetRemoteChannel(std::optional<std::byte> channel);

    // QelModule.
    void RegisterQelMessageProcessors() override;
    void InitializeDeviceFeatureGroup(Devices::Features::INotificationConsumer& consumer) override;
    bool GetLogicalChannelNumber(std::int64_t& channel) override;

    // The interfaces a product publishes, passed to the module.
    void ReceivePacket(const std::byte* packet, unsigned length) override;
    bool GetRemoteAddress(std::byte& address) override;
    bool GetRemoteChannel(std::byte& channel) override;
    ResultCode GetDeviceDetail(const std::string& name, ZORV_DeviceDetail& detail) override;
    ResultCode WritePacket(const std::byte* packet, unsigned length) override;
    ResultCode RegisterPacketHandler(ZORV_PacketCallback callback, std::uint32_t userData) override;
    ResultCode UnregisterPacketHandler(ZORV_PacketCallback callback) override;
    ResultCode RegisterPacketsTransceivedHandler(ZORV_PacketsTransceivedCallback callback,
                                                 std::uint32_t userData) override;
    ResultCode UnregisterPacketsTransceivedHandler(ZORV_PacketsTransceivedCallback callback) override;

private:
    void Keep(std::shared_ptr<void> feature, Devices::Features::IQelMessageProcessor* processor,
              Devices::Features::INotificationProvider* provider);

    std::mutex mutex_;
    std::optional<std::byte> channel_;
    std::optional<std::int64_t> logicalChannel_;
    bool initialized_ = false;
    std::vector<Devices::Features::IQelMessageProcessor*> processors_;
    std::vector<Devices::Features::INotificationProvider*> providers_;
    // Last, so the features outlive everything above that points at them.
    std::vector<std::shared_ptr<void>> features_;
};

}  // namespace Corvelin::MotionControl::Testing
