#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"
#include "devices/features/framework/idevicefeaturegroup.h"
#include "utilities/inotificationconsumer.h"
#include "devices/features/framework/inotificationdevicefeature.h"
#include "devices/features/framework/iqelmessageprocessor.h"
#include "devices/features/framework/notificationdevicefeature.h"
#include "threading/callbackcalls.h"
#include "threading/heldbatch.h"
#include "threading/numberedregistrations.h"
#include "protocol/isendgateslot.h"
#include "protocol/qelprocessorkey.h"
#include "protocol/qelprocessorkeyhasher.h"
#include "devices/igetpublisheddevicefeaturegroup.h"
#include "devices/registeredpackethandler.h"
#include "devices/registeredpacketstransceivedhandler.h"
#include "logging/iaddtexttolog.h"
#include "transport/datastreams/ibyteswrittenhandler.h"
#include "transport/datastreams/idatastream.h"
#include "transport/packetfilters/ipacketdistributer.h"
#include "transport/packetfilters/ireceivepacket.h"
#include "utilities/byteutilities.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Devices {

class IDetails;
class IPacketHandlerRegistration;
class IPacketsTransceivedHandlerRegistration;
class IUnitProvider;
class IWritePacket;

// The common base of every addressable unit on a data stream: a device, or
// one channel of a device.
//
// A module knows its bus address, its logger, its data stream and the
// stream's packet filter. The product registers its features with it as
// message processors; the module receives every packet framed on its stream,
// keeps those whose source byte is its own address, and calls every feature
// registered for the packet's (message id, sub-message id) key. Each feature
// that accepts the packet is stamped with the time the dispatch began, which
// wakes a command waiting for that reply.
//
// It also carries the application's callbacks for this unit: notification
// callbacks (raised by its features and its stream), packet callbacks
// (every packet received on the stream, whatever its addresses) and
// packets-transceived callbacks (received packets with direction 1, packets
// written to the stream with direction 2). Each callback is held once, keyed
// by its address; registering it again replaces its user data. Callbacks run
// synchronously on the thread that receives or writes the packet, and may
// register or unregister callbacks (themselves included) from inside.
//
// The most-derived object (the product) supplies the interfaces the module
// hands out for itself: IReceivePacket, IGetRemoteAddress, IGetRemoteChannel,
// IDetails, IWritePacket and the two callback registrations (QelModuleOf
// adds them).
//
// A product's features live in its feature group, which the module owns and
// publishes: the feature lookup (featurelookup.h) asks the group's table
// first, then the module itself (which answers for the interfaces above and
// its notification callbacks). The group is freed after every other
// part of the product. The product's own destructor must still shut the
// device down first: the features' commands ask the product for its
// channel, which is gone once the product's destructor has run.
class QelModule : public Features::INotificationConsumer,
                  public Features::INotificationDeviceFeature,
                  public Transport::DataStreams::IBytesWrittenHandler,
                  public IGetPublishedDeviceFeatureGroup,
                  public Protocol::Qel::ISendGateSlot {
public:
    // `group` may be null (a product without a group, or one that wires its
    // features itself); shared so the factory can build it first.
    explicit QelModule(std::shared_ptr<IUnitProvider> unitProvider,
                       std::shared_ptr<Features::IDeviceFeatureGroup> group = nullptr);
    // Unregisters from the stream and its packet filter, so neither calls a
    // module that is gone, then lets the group go.
    ~QelModule() override;

    QelModule(const QelModule&) = delete;
    QelModule& operator=(const QelModule&) = delete;

    // This module's own notification-handler table (the module itself, which
    // is also how the feature lookup finds it); never null.
    Features::INotificationDeviceFeature* GetNotificationDeviceFeature();

    // Told by the stream of every packet written to it while this module has
    // a packets-transceived callback: passes it on with direction 2.
    void BytesWritten(std::vector<std::byte> packet) override;

    // Passes the notification to every notification callback, in ascending
    // order of their addresses.
    void ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;
    void RegisterNotificationProviders(const std::vector<Features::INotificationProvider*>& providers) override;
    // The providers must still exist.
    void UnregisterAllNotificationProviders() override;
    // Null is ignored.
    void RegisterNotificationProvider(Features::INotificationProvider* provider) override;
    void UnregisterNotificationProvider(Features::INotificationProvider* provider) override;

    // 12 for a null callback, 9 when the entry cannot be made, 11 while the
    // registrations are ended (EndCallbackRegistrations), else 0.
    ResultCode AddNotificationHandler(ZORV_NotificationCallback callback, std::uint32_t userData) override;
    // 12 for a null callback, else 0 (also when it was not registered).
    ResultCode RemoveNotificationHandler(ZORV_NotificationCallback callback) override;

    // The product's calibration feature's AutoSetCalibration, found with
    // FindFeature: 1 when neither the module nor its group has the feature,
    // 10 when the group publishes it as null.
    virtual ResultCode AutoSetCalibration();
    // The same for the stage-identification feature's
    // AutoSetConnectedProduct, looked up in the group's table only.
    virtual ResultCode AutoSetConnectedProduct();

    // The group given at construction, or null. Not owned by the caller;
    // valid while the module exists.
    Features::IDeviceFeatureGroup* GetPublishedDeviceFeatureGroup() final;

    // Registers the group's message processors, in its order, with
    // RegisterQelMessageProcessor; nothing without a group. A product that
    // wires its features itself overrides it.
    virtual void RegisterQelMessageProcessors();

    // Binds the module: keeps the address, logger, distributer and stream,
    // registers the most-derived object's IReceivePacket with the
    // distributer, registers the stream as a notification provider, then
    // lets the product initialise its feature group (with this module as the
    // consumer) and register its message processors.
    virtual void InitializeModule(std::optional<std::byte> address, std::shared_ptr<Logging::IAddTextToLog> logger,
                                  std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer,
                                  std::shared_ptr<Transport::DataStreams::IDataStream> stream);

    // Initialises the group with `consumer` (it registers its notification
    // providers there) and the module's logger; nothing without a group. A product that wires its
    // features itself overrides it.
    virtual void InitializeDeviceFeatureGroup(Features::INotificationConsumer& consumer);

    // The unit's logical channel number; false when it has none.
    virtual bool GetLogicalChannelNumber(std::int64_t& channel) = 0;

    // Binds `processor` (its command object gets this module's address,
    // channel and stream) and files it under every key it asks for. Logs an
    // Error and registers nothing when the most-derived object lacks
    // IGetRemoteAddress or IGetRemoteChannel, or the processor is null.
    void RegisterQelMessageProcessor(Features::IQelMessageProcessor* processor);
    // Empties the dispatch table.
    void ClearMessageProcessors();

    // Every packet framed on the stream. Passed to the packet callbacks and
    // the packets-transceived callbacks (direction 1) whatever its addresses;
    // dispatched when its source byte is this module's address.
    void ReceivePacket(const std::byte* packet, unsigned length);
    // Calls every processor filed under the packet's key; true when at least
    // one accepted it. A packet whose key nobody registered is dropped.
    bool ProcessMessage(const std::vector<std::byte>& packet);

    // Registering gives 12 for a null callback, 9 when the entry cannot be
    // made, 11 while the registrations are ended, else 0.
    ResultCode RegisterPacketHandler(ZORV_PacketCallback callback, std::uint32_t userData);
    ResultCode UnregisterPacketHandler(ZORV_PacketCallback callback);
    // Also keep this module registered with the stream for the bytes it
    // writes exactly while at least one such callback exists.
    ResultCode RegisterPacketsTransceivedHandler(ZORV_PacketsTransceivedCallback callback, std::uint32_t userData);
    ResultCode UnregisterPacketsTransceivedHandler(ZORV_PacketsTransceivedCallback callback);

    // This module's own callbacks and waits (see IEndCallbackRegistrations);
    // a device adds its channels'.
    void EndCallbackRegistrations();
    void AcceptCallbackRegistrations();
    std::uint64_t GetCallbackRegistrationEnds();
    ResultCode RegisterUnlessEndedSince(std::uint64_t ends, const std::function<ResultCode()>& registration);
    void EndWaits();
    void ResumeWaits();
    void SyncBytesWrittenAndWaitForCallbacksUnderWay();

    // False while the module has no address.
    bool GetRemoteAddress(std::byte& address);
    // Replaces the address, also after the module is bound: the commands
    // read it at every send and the receive filter at every packet.
    void SetRemoteAddress(std::byte address);
    std::shared_ptr<Transport::DataStreams::IDataStream> GetDataStream();
    // The stream's write result, unchanged; 19 before the module is bound;
    // the refusal of its send gate, with nothing written.
    ResultCode WritePacket(const std::byte* packet, unsigned length);

    // This module's own send gate (ISendGateSlot), set by its device.
    void SetSendGate(std::shared_ptr<Protocol::Qel::ISendGate> gate) override;
    ResultCode PassSendGate() override;

    std::optional<std::string> GetUniqueId();
    void SetUniqueId(std::string uniqueId);

    // The most-derived object seen through one of its interfaces, or null.
    IDetails* GetIDetails();
    IWritePacket* GetIWritePacket();
    IPacketHandlerRegistration* GetIPacketHandlerRegistration();
    IPacketsTransceivedHandlerRegistration* GetIPacketsTransceivedHandlerRegistration();
    Transport::PacketFilters::IReceivePacket* GetIReceivePacket();

    // The one generic detail, "logicalChannel" (any case): 12 for another
    // name, 10 when the unit has no logical channel number. The record is
    // changed only on success.
    ResultCode GetDeviceDetail(const std::string& name, ZORV_DeviceDetail& detail);

    // The product's load-parameters feature's LoadParams, found as above:
    // 1 without the feature, 10 when it is published as null.
    ResultCode LoadDeviceParameters();
    // The same as a step of the connect sequence: 0 or 1 as loaded; 15 or
    // 16 when a request could not reach the controller (the port failed or
    // the connection dropped meanwhile), so the open says so; 14 for any
    // other failure. On the opening thread; blocks as LoadDeviceParameters.
    ResultCode LoadDeviceParametersOnConnect();

protected:
    // Ends the automatic status polling of the module's status-mode feature,
    // if it has one, sending nothing: each poll calls into this module, so
    // its shutdown ends it, and so does the destructor of the most-derived
    // class (a handle in use may have started it again) before any base
    // destructor changes the object's dynamic type. On the closing thread;
    // blocks until a poll under way has returned.
    void EndStatusPolling();

    std::shared_ptr<Logging::IAddTextToLog> GetLogger();
    std::shared_ptr<IUnitProvider> GetUnitProvider() const { return unitProvider_; }

private:
    using ProcessorTable = std::unordered_map<QelProcessorKey, std::unordered_set<Features::IQelMessageProcessor*>,
                                              QelProcessorKeyHasher>;

    // ProcessMessage with the time the features are stamped with.
    bool Dispatch(const std::vector<std::byte>& packet, std::chrono::steady_clock::time_point dispatchedAt);
    void NotifyPacketsTransceived(const std::vector<std::byte>& packet, ZORV_PacketDirection direction);
    // Runs a packet's callbacks held back (see Threading::HeldBatch):
    // `target` the PacketCallbacks, `latest` the numbers of the packet and
    // packets-transceived callbacks registered when it came (0: none), the
    // payload its direction then its bytes.
    static void RunPacketCallbacks(void* target, const Threading::HeldBatch::Words& latest, const std::byte* payload,
                                   std::size_t length);
    void LogError(const std::string& text);
    // Brings the stream's bytes-written registration in line with whether
    // any packets-transceived callback exists. Takes no lock of this module
    // across the call into the stream, which calls BytesWritten under its
    // own lock.
    void SynchronizeBytesWrittenRegistration();

    // Guards the send gate alone, read at every request; never held while
    // calling out.
    std::mutex sendGateMutex_;
    std::shared_ptr<Protocol::Qel::ISendGate> sendGate_;

    // Guards the binding below; never held while calling out.
    mutable std::mutex bindingMutex_;
    std::shared_ptr<Logging::IAddTextToLog> logger_;
    Utilities::ByteUtilities byteUtilities_;
    std::shared_ptr<Transport::DataStreams::IDataStream> dataStream_;
    std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer_;
    // The receiver registered with the distributer, kept so that the
    // destructor can unregister it after the most-derived part is gone.
    Transport::PacketFilters::IReceivePacket* registeredReceiver_ = nullptr;
    std::optional<std::byte> address_;
    std::optional<std::string> uniqueId_;

    const std::shared_ptr<IUnitProvider> unitProvider_;
    Utilities::StringUtilities stringUtilities_;

    std::recursive_mutex processorMutex_;
    ProcessorTable processors_;

    // Changed only while the module is initialised and while the product's
    // feature group is destroyed, one thread at a time.
    std::unordered_set<Features::INotificationProvider*> notificationProviders_;
    // The application's notification callbacks, under their own lock.
    Features::NotificationDeviceFeature notificationHandlers_;

    // The application's packet and packets-transceived callbacks, shared
    // with the calls held back for delivery (Threading::DeferredCallbacks),
    // which may run after the module has gone.
    struct PacketCallbacks {
        std::recursive_mutex packetMutex;
        Threading::NumberedRegistrations<ZORV_PacketCallback, RegisteredPacketHandler> packet;
        std::recursive_mutex transceivedMutex;
        Threading::NumberedRegistrations<ZORV_PacketsTransceivedCallback, RegisteredPacketsTransceivedHandler>
            transceived;
        // False from EndCallbackRegistrations to AcceptCallbackRegistrations;
        // changed under both mutexes, read under either.
        bool accepting = true;
        Threading::CallbackCalls calls;
    };
    const std::shared_ptr<PacketCallbacks> callbacks_ = std::make_shared<PacketCallbacks>();

    // Held by EndCallbackRegistrations and across a registration made
    // through RegisterUnlessEndedSince, so that the two never overlap; taken
    // before the registries' locks.
    std::recursive_mutex endingMutex_;
    // How many times the registrations were ended; changed under
    // endingMutex_, read without it.
    std::atomic<std::uint64_t> registrationEnds_{0};

    // Last, so that it goes first: the features may still raise
    // notifications and hold registrations with the members above while
    // they are destroyed.
    std::shared_ptr<Features::IDeviceFeatureGroup> group_;
};

}  // namespace Corvelin::MotionControl::Devices
