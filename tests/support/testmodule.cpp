/*
 * Collects features through Keep, hands them to the QelModule base for registration, and passes
 * the product interfaces on to that base. Features kept before Initialize wait in lists that the
 * two registration overrides read; later ones are registered by Keep itself. The mutex guards the
 * lists, the flag and both channel numbers, and is released before each call into the base or a
 * consumer.
 */
#include "support/testmodule.h"

#include <utility>

namespace Corvelin::MotionControl::Testing {

TestModule::TestModule(std::optional<std::byte> channel,
                       std::shared_ptr<Devices::Features::IDeviceFeatureGroup> group)
    : QelModule(nullptr, std::move(group)), channel_(channel) {}

TestModule::~TestModule() {
    // What a device's shutdown does, so that nothing calls into the parts of
    // this object that go first.
    if (const auto stream = GetDataStream()) {
        stream->UnregisterPacketReceiver(this);
        stream->UnregisterBytesWrittenHandler(this);
    }
    // The members of this class are destroyed before the QelModule base, so registrations made
    // with raw feature pointers have to be dropped here, while the features still exist.
    UnregisterAllNotificationProviders();
    ClearMessageProcessors();
}

// The shared_ptr<void> still destroys the feature as its real type. A null processor or provider
// means the feature lacks that role and adds nothing to that list.
void TestModule::Keep(std::shared_ptr<void> feature, Devices::Features::IQelMessageProcessor* processor,
                      Devices::Features::INotificationProvider* provider) {
    bool registerNow = false;
    {
        std::lock_guard lock(mutex_);
        features_.push_back(std::move(feature));
        if (processor != nullptr) {
            processors_.push_back(processor);
        }
        if (provider != nullptr) {
            providers_.push_back(provider);
        }
        registerNow = initialized_;
    }
    // Registration runs after the lock is released: std::mutex is not recursive, so a call back
    // into an override that locks it, such as GetRemoteChannel, would block this thread.
    if (registerNow) {
        RegisterNotificationProvider(provider);
        if (processor != nullptr) {
            RegisterQelMessageProcessor(processor);
        }
    }
}

void TestModule::Initialize(std::byte address, std::shared_ptr<Logging::IAddTextToLog> logger,
                            std::shared_ptr<Transport::DataStreams::IDataStream> stream) {
    {
        std::lock_guard lock(mutex_);
        initialized_ = true;
    }
    // The stream is passed twice, as stream and as distributer, so unlike the logger it is copied
    // and not moved.
    InitializeModule(address, std::move(logger), stream, stream);
}

void TestModule::SetLogicalChannelNumber(std::optional<std::int64_t> channel) {
    std::lock_guard lock(mutex_);
    logicalChannel_ = channel;
}

void TestModule::SetRemoteChannel(std::optional<std::byte> channel) {
    std::lock_guard lock(mutex_);
    channel_ = channel;
}

void TestModule::RegisterQelMessageProcessors() {
    std::vector<Devices::Features::IQelMessageProcessor*> processors;
    {
        // Registers from a copy of the list, so the mutex is not held while the base runs.
        std::lock_guard lock(mutex_);
        processors = processors_;
    }
    for (auto* processor : processors) {
        RegisterQelMessageProcessor(processor);
    }
}

void TestModule::InitializeDeviceFeatureGroup(Devices::Features::INotificationConsumer& consumer) {
    std::vector<Devices::Features::INotificationProvider*> providers;
    {
        std::lock_guard lock(mutex_);
        providers = providers_;
    }
    consumer.RegisterNotificationProviders(providers);
}

bool TestModule::GetLogicalChannelNumber(std::int64_t& channel) {
    std::lock_guard lock(mutex_);
    // With no number set the result is false and the caller's variable is left untouched;
    // GetRemoteChannel follows the same rule.
    if (!logicalChannel_) {
        return false;
    }
    channel = *logicalChannel_;
    return true;
}

// The QelModule:: prefix is needed here and in the forwarders below: without it each call would
// resolve to this override and recurse without end.
void TestModule::ReceivePacket(const std::byte* packet, unsigned length) { QelModule::ReceivePacket(packet, length); }

bool TestModule::GetRemoteAddress(std::byte& address) { return QelModule::GetRemoteAddress(address); }

bool TestModule::GetRemoteChannel(std::byte& channel) {
    std::lock_guard lock(mutex_);
    if (!channel_) {
        return false;
    }
    channel = *channel_;
    return true;
}

ResultCode TestModule::GetDeviceDetail(const std::string& name, ZORV_DeviceDetail& detail) {
    return QelModule::GetDeviceDetail(name, detail);
}

ResultCode TestModule::WritePacket(const std::byte* packet, unsigned length) {
    return QelModule::WritePacket(packet, length);
}

ResultCode TestModule::RegisterPacketHandler(ZORV_PacketCallback callback, std::uint32_t userData) {
    return QelModule::RegisterPacketHandler(callback, userData);
}

ResultCode TestModule::UnregisterPacketHandler(ZORV_PacketCallback callback) {
    return QelModule::UnregisterPacketHandler(callback);
}

ResultCode TestModule::RegisterPacketsTransceivedHandler(ZORV_PacketsTransceivedCallback callback,
                                                         std::uint32_t userData) {
    return QelModule::RegisterPacketsTransceivedHandler(callback, userData);
}

ResultCode TestModule::UnregisterPacketsTransceivedHandler(ZORV_PacketsTransceivedCallback callback) {
    return QelModule::UnregisterPacketsTransceivedHandler(callback);
}

}  // namespace Corvelin::MotionControl::Testing
