#include "transport/datastreams/simulateddatastream.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>

#include "threading/deferredcallbacks.h"
#include "threading/lockguard.h"
#include "transport/datastreams/datastreamrelease.h"
#include "transport/datastreams/ibytereceiver.h"
#include "transport/transportstring.h"
#include "utilities/stringutilities.h"
#include "utilities/unsigneddecimal.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

namespace {

constexpr unsigned HeaderLength = 6;
constexpr std::size_t DestinationOffset = 4;
constexpr std::byte AddressMask{0x7F};

}  // namespace

SimulatedDataStream::SimulatedDataStream(PacketFilters::PacketFilterType filterType,
                                         const std::shared_ptr<PacketFilters::IPacketFilterFactory>& filterFactory,
                                         Utilities::NamedValues components,
                                         std::shared_ptr<Logging::IAddTextToLog> logger)
    : DataStream(filterType, filterFactory, std::move(logger)),
      components_(std::move(components)),
      transportUtilities_(std::make_unique<TransportUtilities>(std::make_shared<Utilities::StringUtilities>())) {
    CreatePacketFilter();
}

SimulatedDataStream::~SimulatedDataStream() { ReleasePacketFilter(); }

std::string SimulatedDataStream::GetDataStreamDisplayName() { return "?"; }

std::string SimulatedDataStream::GetDataStreamTypeDisplayName() { return "SIMULATION"; }

std::string SimulatedDataStream::GetMinimalTransportString(const std::string& transportString) {
    return transportString;
}

bool SimulatedDataStream::IsOpen() { return true; }

bool SimulatedDataStream::IsProviderOf(const Utilities::NamedValues& components) {
    if (transportUtilities_->GetTransportType(components) != TransportType::Simulated) {
        return false;
    }
    std::uint32_t own = 0;
    std::uint32_t requested = 0;
    if (!GetSimulatedSerialNumber(components_, own) || !GetSimulatedSerialNumber(components, requested)) {
        return false;
    }
    return own == requested;
}

void SimulatedDataStream::Open() {
    // A consumer of 80 may close the last device on the stream.
    const DataStreamRelease::Scope inside(*this);
    Notify(ZORV_NotificationId_DataStreamOpened, 0, 0);
}

bool SimulatedDataStream::SupportsDiscoveryWithFilterType(PacketFilters::PacketFilterType filterType) {
    return filterType == PacketFilters::PacketFilterType::HostController;
}

ResultCode SimulatedDataStream::WriteBytes(const std::byte* bytes, unsigned count) {
    // Outlives the callbacks held back below, any of which may close the
    // last device on the stream.
    const DataStreamRelease::Scope inside(*this);
    // The simulation answers on this thread under its locks and this
    // stream's: callbacks the answer raises run after them, or, for a
    // write a callback makes, on this stream's callback thread.
    const Threading::DeferredCallbacks::StreamScope callbacksAfterLocks(GetCallbackDelivery());
    LogBytesWritten(bytes, count);
    NotifyBytesWritten(bytes, count);
    if (bytes == nullptr || count == 0) {
        return ResultCode::Success;
    }
    if (count < HeaderLength) {
        // No destination byte to route by; reading one would run past the
        // caller's bytes.
        if (const auto logger = GetLogger()) {
            logger->LogLine(Logging::LogLevel::Warning, Logging::LogCategory::Communication,
                            GetLogPrefix() + "Write of " + std::to_string(count) +
                                " bytes is shorter than a packet header and was not routed.");
        }
        return ResultCode::Success;
    }

    const std::byte address = bytes[DestinationOffset] & AddressMask;
    PacketFilters::IReceivePacket* receiver = nullptr;
    const auto self = std::this_thread::get_id();
    {
        std::lock_guard lock(simulationMutex_);
        const auto entry = simulations_.find(address);
        if (entry == simulations_.end()) {
            return ResultCode::Success;
        }
        try {
            deliveries_.push_back({entry->second, self});
        } catch (const std::bad_alloc&) {
            // Not delivered: the packet is lost, which the writer must know.
            return ResultCode::AllocationError;
        }
        receiver = entry->second;
    }

    // Called without the lock: the simulation answers through
    // WriteSimulatorResponseBytes, and what it answers may make a device
    // write again, on this thread or on another.
    try {
        receiver->ReceivePacket(bytes, count);
    } catch (...) {
        // A simulation that throws must not leave its delivery open, or its
        // removal would wait for ever.
    }

    {
        std::lock_guard lock(simulationMutex_);
        const auto mine = std::find_if(deliveries_.begin(), deliveries_.end(), [&](const Delivery& delivery) {
            return delivery.receiver == receiver && delivery.thread == self;
        });
        if (mine != deliveries_.end()) {
            deliveries_.erase(mine);
        }
    }
    deliveryEnded_.notify_all();
    return ResultCode::Success;
}

void SimulatedDataStream::RegisterSimulation(PacketFilters::IReceivePacket* receiver, std::byte address) {
    if (receiver == nullptr) {
        return;
    }
    std::lock_guard lock(simulationMutex_);
    try {
        simulations_[address & AddressMask] = receiver;
    } catch (const std::bad_alloc&) {
        // Not registered; packets for the address stay unanswered.
    }
}

void SimulatedDataStream::UnregisterSimulation(PacketFilters::IReceivePacket* receiver) {
    if (receiver == nullptr) {
        return;
    }
    // A consumer of 79 may close the last device on the stream.
    const DataStreamRelease::Scope inside(*this);
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(simulationMutex_);
    const auto removed = std::erase_if(simulations_, [&](const auto& entry) { return entry.second == receiver; });
    deliveryEnded_.wait(lock, [&] {
        return std::none_of(deliveries_.begin(), deliveries_.end(), [&](const Delivery& delivery) {
            return delivery.receiver == receiver && delivery.thread != self;
        });
    });
    lock.unlock();
    if (removed != 0) {
        // The controller is gone as if unplugged: the devices on this stream
        // stop waiting for its replies.
        Notify(ZORV_NotificationId_DataStreamError, 0, 0);
    }
}

void SimulatedDataStream::WriteSimulatorResponseBytes(const std::byte* bytes, unsigned count) {
    if (bytes == nullptr || count == 0) {
        return;
    }
    // Outlives the callbacks held back below, any of which may close the
    // last device on the stream.
    const DataStreamRelease::Scope inside(*this);
    const auto filter = GetPacketFilter();
    auto* byteReceiver = dynamic_cast<IByteReceiver*>(filter.get());
    if (byteReceiver == nullptr) {
        return;
    }
    // As a reader's: on the stream's callback thread unless the answer is
    // to an application's own call (a tick's, a poll's, a callback's call's
    // go there).
    const Threading::DeferredCallbacks::StreamScope callbacksAfterLocks(GetCallbackDelivery(), true);
    Threading::LockGuard lock(replyMutex_);
    byteReceiver->ReceiveBytes(bytes, count);
}

bool SimulatedDataStream::GetSimulatedSerialNumber(const Utilities::NamedValues& components,
                                                   std::uint32_t& serialNumber) {
    const auto bare = components.find(ComponentName_Unnamed);
    if (bare == components.end() || bare->second.empty()) {
        return false;
    }
    return Utilities::ParseUnsignedDecimal(bare->second, serialNumber);
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
