/*
 * Ties one unit to its packet stream and to the application. InitializeModule stores the binding,
 * registers with the distributer and stream, and enters the feature group's processors in a table
 * by command key. A received packet is first reported to the application callbacks, then, if its
 * source address matches, dispatched to the processors under its key; outgoing packets pass the
 * send gate and come back through BytesWritten for reporting. Binding, processor table, callback
 * registries and send gate have separate mutexes, and calls into the stream, distributer or gate
 * are made with those released.
 */
#include "devices/qelmodule.h"

#include <chrono>
#include <cstddef>
#include <new>
#include <utility>

#include "devices/features/framework/detailnames.h"
#include "devices/features/stage/iautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/icalibrationdevicefeature.h"
#include "devices/features/framework/iloadparamsdevicefeature.h"
#include "devices/features/framework/istatusmodedevicefeature.h"
#include "devices/controlleridentitycheck.h"
#include "devices/featurelookup.h"
#include "utilities/inotificationprovider.h"
#include "devices/idetails.h"
#include "protocol/abandonedwaits.h"
#include "protocol/igetremoteaddress.h"
#include "protocol/igetremotechannel.h"
#include "devices/ipackethandlerregistration.h"
#include "devices/ipacketstransceivedhandlerregistration.h"
#include "devices/iwritepacket.h"
#include "protocol/qelmessageutilities.h"
#include "threading/deferredcallbacks.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices {

namespace {

// Header byte that holds the sender's address.
constexpr std::size_t SourceByteIndex = 5;
// One more than SourceByteIndex, so a packet that passes the length test can be indexed there: 6
// bytes are enough, 5 are not.
constexpr std::size_t HeaderLength = 6;

std::string MissingInterfaceText(const char* interfaceName) {
    return std::string("Unable to register command group - Required interface, \"") + interfaceName +
           "\", is not supported";
}

}  // namespace

// The group may be null; initialising it and registering its processors are then skipped.
QelModule::QelModule(std::shared_ptr<IUnitProvider> unitProvider, std::shared_ptr<Features::IDeviceFeatureGroup> group)
    : unitProvider_(std::move(unitProvider)), group_(std::move(group)) {}

QelModule::~QelModule() {
    Protocol::Qel::AbandonedWaits::Forget(this);
    std::shared_ptr<Transport::DataStreams::IDataStream> stream;
    std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer;
    Transport::PacketFilters::IReceivePacket* receiver = nullptr;
    {
        // Only copies are taken under the lock. A delivery thread needs the same mutex in
        // ReceivePacket, so unregistering while holding it could leave the two waiting for each
        // other.
        std::lock_guard lock(bindingMutex_);
        stream = dataStream_;
        distributer = distributer_;
        receiver = registeredReceiver_;
    }
    // Uses the pointer saved at registration, because a dynamic_cast during destruction sees only
    // the QelModule part and would miss an interface added by a derived class.
    if (distributer && receiver != nullptr) {
        distributer->UnregisterPacketReceiver(receiver);
    }
    if (stream) {
        // The stream knows this module by plain pointer, so both registrations have to end before
        // the object is gone.
        stream->UnregisterBytesWrittenHandler(this);
        stream->UnregisterNotificationConsumer(this);
    }
}

// Binding and registration.

void QelModule::InitializeModule(std::optional<std::byte> address, std::shared_ptr<Logging::IAddTextToLog> logger,
                                 std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer,
                                 std::shared_ptr<Transport::DataStreams::IDataStream> stream) {
    // Null when the concrete class does not implement IReceivePacket. The distributer is then
    // stored, but nothing is registered with it.
    auto* receiver = GetIReceivePacket();
    // Counterpart of the Abandon in ClearMessageProcessors, made before the first packet can
    // arrive through the new binding.
    Protocol::Qel::AbandonedWaits::Resume(dynamic_cast<IGetRemoteAddress*>(this), this);
    {
        std::lock_guard lock(bindingMutex_);
        // Only the logger is moved; the distributer and the stream are still used after the lock
        // is released.
        logger_ = std::move(logger);
        distributer_ = distributer;
        dataStream_ = stream;
        address_ = address;
        if (distributer && receiver != nullptr) {
            registeredReceiver_ = receiver;
        }
    }
    if (distributer && receiver != nullptr) {
        // Comes after the binding is stored, because a packet may arrive at once and ReceivePacket
        // drops it from dispatch while address_ is empty.
        distributer->RegisterPacketReceiver(receiver);
    }
    if (stream) {
        // Makes this module a consumer of the stream's own notifications, which drive the waits in
        // ConsumeNotification.
        RegisterNotificationProvider(stream.get());
    }
    // Callbacks registered before the stream was known start seeing the
    // packets it writes now.
    SynchronizeBytesWrittenRegistration();
    // The group and then its processors are set up last, since both steps read the logger, and the
    // second also the stream, from the binding stored above.
    InitializeDeviceFeatureGroup(*this);
    RegisterQelMessageProcessors();
}

Features::IDeviceFeatureGroup* QelModule::GetPublishedDeviceFeatureGroup() { return group_.get(); }

void QelModule::RegisterQelMessageProcessors() {
    if (!group_) {
        return;
    }
    for (Features::IQelMessageProcessor* processor : group_->GetQelMessageProcessors()) {
        RegisterQelMessageProcessor(processor);
    }
}

void QelModule::InitializeDeviceFeatureGroup(Features::INotificationConsumer& consumer) {
    if (group_) {
        group_->Initialize(consumer, GetLogger());
    }
}

// Needs the concrete class to provide both remote address and channel. If an interface is missing,
// or the processor is null, the error is logged and this processor is skipped while the caller
// goes on with the next.
void QelModule::RegisterQelMessageProcessor(Features::IQelMessageProcessor* processor) {
    auto* addressProvider = dynamic_cast<IGetRemoteAddress*>(this);
    auto* channelProvider = dynamic_cast<IGetRemoteChannel*>(this);
    if (addressProvider == nullptr) {
        LogError(MissingInterfaceText("IGetRemoteAddress"));
        return;
    }
    if (channelProvider == nullptr) {
        LogError(MissingInterfaceText("IGetRemoteChannel"));
        return;
    }
    if (processor == nullptr) {
        LogError(MissingInterfaceText("IQelMessageProcessor"));
        return;
    }
    // Initialised before it enters the table, so that a packet dispatched on another thread cannot
    // reach a processor without its logger, providers and stream.
    processor->InitializeQelMessageProcessor(GetLogger(), addressProvider, channelProvider, GetDataStream());

    // Asked for before the lock is taken, which keeps the processor's own code out of the locked
    // section.
    const std::vector<QelProcessorKey> keys = processor->GetCommandKeysForProcessMessage();
    Threading::LockGuard lock(processorMutex_);
    for (const QelProcessorKey& key : keys) {
        // A processor may stand under several keys and a key may have several processors; Dispatch
        // offers the packet to each of them.
        processors_[key].insert(processor);
    }
}

void QelModule::ClearMessageProcessors() {
    // No reply reaches the features any more: waits without limit end.
    Protocol::Qel::AbandonedWaits::Abandon(dynamic_cast<IGetRemoteAddress*>(this), this);
    // Dispatch holds this mutex for its whole loop, so a clear from another thread waits until the
    // packet in hand is finished. A clear made by a processor during its own call goes through,
    // and the re-check in Dispatch then skips the remaining ones.
    Threading::LockGuard lock(processorMutex_);
    for (auto& entry : processors_) {
        entry.second.clear();
    }
    processors_.clear();
}

// Receiving.

void QelModule::ReceivePacket(const std::byte* packet, unsigned length) {
    if (packet == nullptr || length == 0) {
        return;
    }
    // What a processor sends from here must not wait for a reply this thread
    // has yet to deliver.
    const ControllerIdentityCheck::DeliveryScope delivering;
    const std::vector<std::byte> bytes(packet, packet + length);
    // Comes before the address test, so the application callbacks also see packets of other units
    // on the same stream.
    NotifyPacketsTransceived(bytes, ZORV_PacketDirection_Received);

    // Stays empty while no address is bound. The packet is then not dispatched, though the
    // callbacks above have been told of it.
    std::optional<std::byte> address;
    std::chrono::steady_clock::time_point dispatchedAt;
    {
        std::lock_guard lock(bindingMutex_);
        address = address_;
        // Taken with the address it was accepted for: a packet accepted just
        // before SetRemoteAddress carries a time before any request made to
        // the new address, so it can never count as that request's answer.
        dispatchedAt = std::chrono::steady_clock::now();
    }
    // Packets from other units on the same stream are theirs; a packet too
    // short to name its sender belongs to nobody.
    if (address && bytes.size() >= HeaderLength && bytes[SourceByteIndex] == *address) {
        Dispatch(bytes, dispatchedAt);
    }
}

// Goes straight to the processors: no address test, no application callbacks, and the time is
// taken here. True means at least one processor handled the packet.
bool QelModule::ProcessMessage(const std::vector<std::byte>& packet) {
    return Dispatch(packet, std::chrono::steady_clock::now());
}

bool QelModule::Dispatch(const std::vector<std::byte>& packet, std::chrono::steady_clock::time_point dispatchedAt) {
    // The first two bytes, low byte first: 0x12 followed by 0x04 gives 0x0412.
    const std::uint16_t messageId = byteUtilities_.ReadLittleEndianUInt16(0, packet);
    const QelProcessorKey key = Utilities::QelMessageUtilities::GetQelProcessorKey(packet);

    // One time for every processor: the commands waiting on them compare it
    // with the time they took before sending.
    Threading::LockGuard lock(processorMutex_);
    const auto found = processors_.find(key);
    if (found == processors_.end()) {
        return false;
    }
    // The loop walks a copy, because a processor that registers or clears processors during its
    // call would invalidate iterators into the table.
    const std::vector<Features::IQelMessageProcessor*> snapshot(found->second.begin(), found->second.end());
    bool handled = false;
    for (Features::IQelMessageProcessor* processor : snapshot) {
        // The table may have changed under a processor that called back into
        // this module on the same thread.
        const auto current = processors_.find(key);
        if (current == processors_.end() || current->second.count(processor) == 0) {
            continue;
        }
        if (processor->ProcessQelMessage(messageId, packet)) {
            // Stamped after ProcessQelMessage has returned, so a waiting command that sees the new
            // time finds the packet already processed. A processor that declines the packet keeps
            // its old time.
            processor->SetLastMessageProcessedAt(dispatchedAt);
            handled = true;
        }
    }
    return handled;
}

// The stream calls this with its handler lock held. Application callbacks are therefore not run
// directly but handed to DeferredCallbacks.
void QelModule::BytesWritten(std::vector<std::byte> packet) {
    NotifyPacketsTransceived(packet, ZORV_PacketDirection_Sent);
}

void QelModule::NotifyPacketsTransceived(const std::vector<std::byte>& packet, ZORV_PacketDirection direction) {
    // The callbacks registered now, by the number of the latest of each
    // kind (0: none to call). Taken for a sent packet too, which never
    // reaches the packet callbacks: held with the same numbers, the
    // packets of both directions share a place in a batch.
    std::uint64_t packetLatest = 0;
    std::uint64_t transceivedLatest = 0;
    {
        // The two registries are read one after the other, never with both locks held, so the
        // numbers are two separate snapshots.
        Threading::LockGuard lock(callbacks_->packetMutex);
        packetLatest = callbacks_->packet.Empty() ? 0 : callbacks_->packet.Latest();
    }
    {
        Threading::LockGuard lock(callbacks_->transceivedMutex);
        transceivedLatest = callbacks_->transceived.Empty() ? 0 : callbacks_->transceived.Latest();
    }
    // With packetLatest 3 and transceivedLatest 0, a sent packet ends here because nobody would be
    // called, while a received one goes on.
    if ((direction != ZORV_PacketDirection_Received || packetLatest == 0) && transceivedLatest == 0) {
        return;
    }
    // Called once this thread holds no library lock; each callback is looked
    // up again just before its call, outside the registry's lock. A stream
    // whose callbacks fall too far behind may leave a packet's out (counted
    // and told), never the stream. Held as the packet's bytes alone, in a
    // batch with what comes before and after it.
    const std::byte head[] = {static_cast<std::byte>(direction)};
    // The payload is one direction byte followed by the packet, and the two numbers travel beside
    // it; RunPacketCallbacks takes them apart in the same order. The target is callbacks_ and not
    // this, so running a held packet later does not touch the module.
    Threading::DeferredCallbacks::RunOrLeaveOutInBatch(callbacks_, &QelModule::RunPacketCallbacks,
                                                       {packetLatest, transceivedLatest}, head, packet);
}

void QelModule::RunPacketCallbacks(void* target, const Threading::HeldBatch::Words& latest, const std::byte* payload,
                                   std::size_t length) {
    auto& callbacks = *static_cast<PacketCallbacks*>(target);
    const auto direction = static_cast<ZORV_PacketDirection>(payload[0]);
    // Skips the direction byte: a payload of 7 bytes carries a packet of 6.
    const std::span<const std::byte> packet(payload + 1, length - 1);
    // Sent packets never reach the packet callbacks.
    if (latest[0] != 0 && direction == ZORV_PacketDirection_Received) {
        // Passes on the number recorded when the packet went by, not the registry's present one.
        // The mutex is handed over unlocked, for CallEach to use around its lookups.
        callbacks.packet.CallEach(callbacks.packetMutex, callbacks.calls, latest[0],
                                  [&](const RegisteredPacketHandler& handler) { handler.Notify(packet); });
    }
    if (latest[1] != 0) {
        callbacks.transceived.CallEach(
            callbacks.transceivedMutex, callbacks.calls, latest[1],
            [&](const RegisteredPacketsTransceivedHandler& handler) { handler.Notify(packet, direction); });
    }
}

// Application callbacks.

ResultCode QelModule::AddNotificationHandler(ZORV_NotificationCallback callback, std::uint32_t userData) {
    return notificationHandlers_.AddNotificationHandler(callback, userData);
}

ResultCode QelModule::RemoveNotificationHandler(ZORV_NotificationCallback callback) {
    return notificationHandlers_.RemoveNotificationHandler(callback);
}

ResultCode QelModule::RegisterPacketHandler(ZORV_PacketCallback callback, std::uint32_t userData) {
    if (callback == nullptr) {
        return ResultCode::InvalidArgument;
    }
    try {
        // Allocated before the lock is taken. The try block covers this and the insertion, so
        // running out of memory in either becomes AllocationError.
        auto handler = std::make_shared<const RegisteredPacketHandler>(callback, userData);
        Threading::LockGuard lock(callbacks_->packetMutex);
        // Tested under the same mutex that EndCallbackRegistrations holds while it clears the
        // registry, so no handler can slip in after the clearing.
        if (!callbacks_->accepting) {
            return ResultCode::InvalidHandle;
        }
        callbacks_->packet.Add(callback, std::move(handler));
    } catch (const std::bad_alloc&) {
        return ResultCode::AllocationError;
    }
    return ResultCode::Success;
}

ResultCode QelModule::UnregisterPacketHandler(ZORV_PacketCallback callback) {
    if (callback == nullptr) {
        return ResultCode::InvalidArgument;
    }
    {
        Threading::LockGuard lock(callbacks_->packetMutex);
        callbacks_->packet.Remove(callback);
    }
    // Removal comes first so that no new call can find the callback; then this waits for calls
    // already under way. The registry's lock must be free by now, because running callbacks are
    // looked up under it. A callback that was not registered also gives Success.
    callbacks_->calls.WaitUntilNotCalled(Threading::CallbackCalls::KeyOf(callback));
    return ResultCode::Success;
}

ResultCode QelModule::RegisterPacketsTransceivedHandler(ZORV_PacketsTransceivedCallback callback,
                                                        std::uint32_t userData) {
    if (callback == nullptr) {
        return ResultCode::InvalidArgument;
    }
    try {
        auto handler = std::make_shared<const RegisteredPacketsTransceivedHandler>(callback, userData);
        Threading::LockGuard lock(callbacks_->transceivedMutex);
        if (!callbacks_->accepting) {
            return ResultCode::InvalidHandle;
        }
        callbacks_->transceived.Add(callback, std::move(handler));
    } catch (const std::bad_alloc&) {
        return ResultCode::AllocationError;
    }
    // The first callback of this kind makes the module listen to the bytes the stream writes.
    // Called after the lock's scope has ended, since the function takes transceivedMutex itself
    // and calls into the stream.
    SynchronizeBytesWrittenRegistration();
    return ResultCode::Success;
}

ResultCode QelModule::UnregisterPacketsTransceivedHandler(ZORV_PacketsTransceivedCallback callback) {
    if (callback == nullptr) {
        return ResultCode::InvalidArgument;
    }
    {
        Threading::LockGuard lock(callbacks_->transceivedMutex);
        callbacks_->transceived.Remove(callback);
    }
    // If this was the last callback, the module leaves the stream's handlers before the wait, so
    // sent packets stop coming in.
    SynchronizeBytesWrittenRegistration();
    callbacks_->calls.WaitUntilNotCalled(Threading::CallbackCalls::KeyOf(callback));
    return ResultCode::Success;
}

// Refuses new callbacks and drops the registered ones, without waiting for calls under way;
// SyncBytesWrittenAndWaitForCallbacksUnderWay does that.
void QelModule::EndCallbackRegistrations() {
    Threading::LockGuard endingLock(endingMutex_);
    // Raised under endingMutex_, so a registration in RegisterUnlessEndedSince is either complete
    // by now and cleared below, or starts later and sees the new count.
    ++registrationEnds_;
    notificationHandlers_.EndHandlers();
    // The packet lock comes before the transceived lock, here and in AcceptCallbackRegistrations;
    // reversing it in one place could deadlock the two.
    Threading::LockGuard packetLock(callbacks_->packetMutex);
    Threading::LockGuard transceivedLock(callbacks_->transceivedMutex);
    callbacks_->accepting = false;
    callbacks_->packet.Clear();
    callbacks_->transceived.Clear();
}

// Opens the registries again but leaves registrationEnds_ as it is, so a registration begun before
// the end is still refused afterwards.
void QelModule::AcceptCallbackRegistrations() {
    notificationHandlers_.AcceptHandlers();
    Threading::LockGuard packetLock(callbacks_->packetMutex);
    Threading::LockGuard transceivedLock(callbacks_->transceivedMutex);
    callbacks_->accepting = true;
}

std::uint64_t QelModule::GetCallbackRegistrationEnds() { return registrationEnds_.load(); }

// The caller reads the count before its preparations and passes it in here. If it read 4 and an
// end has raised it to 5 since, the registration is not run and InvalidHandle is returned.
ResultCode QelModule::RegisterUnlessEndedSince(std::uint64_t ends, const std::function<ResultCode()>& registration) {
    Threading::LockGuard lock(endingMutex_);
    if (registrationEnds_.load() != ends) {
        return ResultCode::InvalidHandle;
    }
    // Runs with endingMutex_ held, so an end on another thread waits for it. The registration
    // takes its registry lock inside this one, the same order as in EndCallbackRegistrations.
    return registration();
}

void QelModule::EndWaits() {
    Protocol::Qel::AbandonedWaits::Close(dynamic_cast<IGetRemoteAddress*>(this), this);
}

void QelModule::ResumeWaits() {
    Protocol::Qel::AbandonedWaits::Reopen(dynamic_cast<IGetRemoteAddress*>(this), this);
}

void QelModule::SyncBytesWrittenAndWaitForCallbacksUnderWay() {
    // What the close raised so far goes first: held back it would keep
    // what it holds (a simulated controller its writes reached) for as long
    // as this thread waits, and a callback waited for may be ending the
    // process, whose shutdown waits for such holds.
    Threading::DeferredCallbacks::RunHeldBackIfUnlocked();
    // Brings the stream in line before the waits: with no transceived callback left, no further
    // sent packets are reported while this thread waits.
    SynchronizeBytesWrittenRegistration();
    notificationHandlers_.WaitForHandlersUnderWay();
    callbacks_->calls.WaitUntilNoneCalled();
}

void QelModule::SynchronizeBytesWrittenRegistration() {
    const auto stream = GetDataStream();
    // Without a stream there is nothing to match yet; InitializeModule calls this again once it
    // has stored one.
    if (!stream) {
        return;
    }
    const auto wanted = [this] {
        Threading::LockGuard lock(callbacks_->transceivedMutex);
        return !callbacks_->transceived.Empty();
    };
    // The stream calls BytesWritten while holding its own handler lock, so
    // the module's lock is not held across the call into the stream. A
    // registration change racing with this one is caught by the re-check:
    // whichever thread talks to the stream last leaves it matching the map.
    for (;;) {
        // Say this thread reads true, then another removes the last callback and unregisters, and
        // only then this one registers. The re-check reads false, which differs from true, so the
        // loop runs again and unregisters.
        const bool registered = wanted();
        if (registered) {
            stream->RegisterBytesWrittenHandler(this);
        } else {
            stream->UnregisterBytesWrittenHandler(this);
        }
        if (wanted() == registered) {
            return;
        }
    }
}

// Notifications.

Features::INotificationDeviceFeature* QelModule::GetNotificationDeviceFeature() { return this; }

void QelModule::ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) {
    // While the stream is down no reply can come: waits without limit end.
    if (id == ZORV_NotificationId_DataStreamError) {
        Protocol::Qel::AbandonedWaits::Abandon(dynamic_cast<IGetRemoteAddress*>(this), this);
    } else if (id == ZORV_NotificationId_DataStreamOpened) {
        Protocol::Qel::AbandonedWaits::Resume(dynamic_cast<IGetRemoteAddress*>(this), this);
    }
    // Every notification is passed on, the two above included, and only after the waits are
    // settled: a handler told that the stream has opened finds them already resumed.
    notificationHandlers_.ConsumeNotification(id, param1, param2);
}

void QelModule::RegisterNotificationProviders(const std::vector<Features::INotificationProvider*>& providers) {
    for (Features::INotificationProvider* provider : providers) {
        RegisterNotificationProvider(provider);
    }
}

void QelModule::UnregisterAllNotificationProviders() {
    for (Features::INotificationProvider* provider : notificationProviders_) {
        // Calls the provider directly, because UnregisterNotificationProvider would erase from the
        // container this loop is walking.
        provider->UnregisterNotificationConsumer(this);
    }
    notificationProviders_.clear();
}

void QelModule::RegisterNotificationProvider(Features::INotificationProvider* provider) {
    if (provider == nullptr) {
        return;
    }
    provider->RegisterNotificationConsumer(this);
    // Kept as a plain pointer that UnregisterAllNotificationProviders calls later, so a provider
    // must be unregistered before it is destroyed.
    notificationProviders_.insert(provider);
}

void QelModule::UnregisterNotificationProvider(Features::INotificationProvider* provider) {
    if (provider == nullptr) {
        return;
    }
    provider->UnregisterNotificationConsumer(this);
    notificationProviders_.erase(provider);
}

// Accessors and pass-throughs.

bool QelModule::GetRemoteAddress(std::byte& address) {
    std::lock_guard lock(bindingMutex_);
    if (!address_) {
        // The caller's byte is left untouched when no address is bound.
        return false;
    }
    address = *address_;
    return true;
}

void QelModule::SetRemoteAddress(std::byte address) {
    std::lock_guard lock(bindingMutex_);
    address_ = address;
}

// Returns a shared pointer, so the stream stays alive for the caller's use after the lock is gone,
// even if the module is bound to another one.
std::shared_ptr<Transport::DataStreams::IDataStream> QelModule::GetDataStream() {
    std::lock_guard lock(bindingMutex_);
    return dataStream_;
}

std::shared_ptr<Logging::IAddTextToLog> QelModule::GetLogger() {
    std::lock_guard lock(bindingMutex_);
    return logger_;
}

ResultCode QelModule::WritePacket(const std::byte* packet, unsigned length) {
    const auto stream = GetDataStream();
    if (!stream) {
        return ResultCode::NotInitialized;
    }
    // A refusal by the gate is returned unchanged and nothing is written. The stream is checked
    // first, so an unbound module never asks the gate.
    if (const ResultCode passed = PassSendGate(); passed != ResultCode::Success) {
        return passed;
    }
    return stream->WriteBytes(packet, length);
}

void QelModule::SetSendGate(std::shared_ptr<Protocol::Qel::ISendGate> gate) {
    std::unique_lock lock(sendGateMutex_);
    // The swap leaves the old gate in the parameter. Its destructor then runs after the unlock and
    // cannot hold up a sender waiting for sendGateMutex_.
    std::swap(sendGate_, gate);
    lock.unlock();
    // The previous gate, if this was its last holder, goes here.
    gate.reset();
}

ResultCode QelModule::PassSendGate() {
    std::shared_ptr<Protocol::Qel::ISendGate> gate;
    {
        std::lock_guard lock(sendGateMutex_);
        // The copy keeps the gate alive through BeforeSend if SetSendGate replaces it meanwhile,
        // and lets the call run without the mutex. With no gate set, sending is free.
        gate = sendGate_;
    }
    return gate ? gate->BeforeSend() : ResultCode::Success;
}

std::optional<std::string> QelModule::GetUniqueId() {
    std::lock_guard lock(bindingMutex_);
    return uniqueId_;
}

void QelModule::SetUniqueId(std::string uniqueId) {
    std::lock_guard lock(bindingMutex_);
    uniqueId_ = std::move(uniqueId);
}

// Like the getters below, asks the concrete object at run time; null means that its class does not
// implement the interface.
IDetails* QelModule::GetIDetails() { return dynamic_cast<IDetails*>(this); }

IWritePacket* QelModule::GetIWritePacket() { return dynamic_cast<IWritePacket*>(this); }

IPacketHandlerRegistration* QelModule::GetIPacketHandlerRegistration() {
    return dynamic_cast<IPacketHandlerRegistration*>(this);
}

IPacketsTransceivedHandlerRegistration* QelModule::GetIPacketsTransceivedHandlerRegistration() {
    return dynamic_cast<IPacketsTransceivedHandlerRegistration*>(this);
}

Transport::PacketFilters::IReceivePacket* QelModule::GetIReceivePacket() {
    return dynamic_cast<Transport::PacketFilters::IReceivePacket*>(this);
}

ResultCode QelModule::GetDeviceDetail(const std::string& name, ZORV_DeviceDetail& detail) {
    // Both sides are lowered, so the name matches in any letter case. The logical channel is the
    // only detail answered here.
    if (stringUtilities_.GetLowercaseEquivalent(name) !=
        stringUtilities_.GetLowercaseEquivalent(Features::Details::CommonNames::LogicalChannel)) {
        return ResultCode::InvalidArgument;
    }
    std::int64_t channel = 0;
    // Fetched before the first write to detail, so a failure leaves the caller's record as it was.
    if (!GetLogicalChannelNumber(channel)) {
        return ResultCode::InternalError;
    }
    const Utilities::IStringUtilities& strings = stringUtilities_;
    // The destination's size goes along so that the copy can be kept within the fixed field.
    strings.CopyString(detail.displayName, Features::Details::CommonDisplayNames::LogicalChannel,
                       sizeof(detail.displayName));
    strings.CopyString(detail.name, Features::Details::CommonNames::LogicalChannel, sizeof(detail.name));
    detail.scaleType = 0;
    detail.unit = 0;
    detail.value.integerValue = channel;
    // Tells the reader which member of value was filled, and so has to agree with integerValue
    // above.
    detail.valueType = ZORV_ValueType_Integer;
    return ResultCode::Success;
}

ResultCode QelModule::AutoSetCalibration() {
    Features::ICalibrationDeviceFeature* feature = nullptr;
    const ResultCode found =
        FindFeature<Features::ICalibrationDeviceFeature>(*this, feature);
    // The feature pointer is used only after a successful lookup; otherwise the lookup's own code
    // goes back to the caller. LoadDeviceParameters follows the same pattern.
    return found == ResultCode::Success ? feature->AutoSetCalibration() : found;
}

ResultCode QelModule::AutoSetConnectedProduct() {
    Features::IAutoSetConnectedProductDeviceFeature* feature = nullptr;
    // Only the table: the module is a stage-identification step itself.
    const ResultCode found = FindPublishedFeature<Features::IAutoSetConnectedProductDeviceFeature>(*this, feature);
    return found == ResultCode::Success ? feature->AutoSetConnectedProduct() : found;
}

ResultCode QelModule::LoadDeviceParameters() {
    Features::ILoadParamsDeviceFeature* feature = nullptr;
    const ResultCode found =
        FindFeature<Features::ILoadParamsDeviceFeature>(*this, feature);
    return found == ResultCode::Success ? feature->LoadParams() : found;
}

void QelModule::EndStatusPolling() {
    Features::IStatusModeDeviceFeature* statusMode = nullptr;
    // A module without this feature has no polling to end, so a failed lookup is passed over
    // silently.
    if (FindFeature<Features::IStatusModeDeviceFeature>(*this, statusMode) == ResultCode::Success) {
        statusMode->EndPolling();
    }
}

ResultCode QelModule::LoadDeviceParametersOnConnect() {
    const ResultCode loaded = LoadDeviceParameters();
    // Codes 0 and 1 and the two transport codes reach the caller unchanged; the rest are folded
    // into one. Fail, which is 5, becomes LoadParamsError, and a failed feature lookup goes
    // through the same test.
    if (ToUnderlying(loaded) <= 1 || loaded == ResultCode::TransportError || loaded == ResultCode::TransportClosed) {
        return loaded;
    }
    return ResultCode::LoadParamsError;
}

void QelModule::LogError(const std::string& text) {
    // GetLogger returns its own reference and has released bindingMutex_ by now, so the logger is
    // called without that lock. Without a logger the text is dropped.
    if (const auto logger = GetLogger()) {
        logger->LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal, text);
    }
}

}  // namespace Corvelin::MotionControl::Devices
