/*
 * Writes messages to the device's stream through a message builder made afresh for each send.
 * InitializeQelMessageProcessor has to run first: it stores stream and providers as one binding,
 * and the send methods take a copy of that binding, refuse when it is not initialised, and
 * otherwise write with the binding lock released. Received packets are not handled.
 */
#include "devices/features/framework/baresenderdevicefeature.h"

#include <utility>

#include "protocol/addresses.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

constexpr std::byte BareSenderSource = Protocol::Qel::HostControllerProtocol::Addresses::Host;

}  // namespace

BareSenderDeviceFeature::BareSenderDeviceFeature(FirmwareVersion requiredFirmwareVersion)
    : requiredFirmwareVersion_(std::move(requiredFirmwareVersion)) {}

std::vector<QelProcessorKey> BareSenderDeviceFeature::GetCommandKeysForProcessMessage() const { return {}; }

const FirmwareVersion& BareSenderDeviceFeature::GetRequiredFirmwareVersion() const {
    return requiredFirmwareVersion_;
}

void BareSenderDeviceFeature::InitializeQelMessageProcessor(
    std::shared_ptr<Logging::IAddTextToLog> /*logger*/, IGetRemoteAddress* address, IGetRemoteChannel* channel,
    std::shared_ptr<Transport::DataStreams::IDataStream> stream) {
    const std::lock_guard lock(bindingMutex_);
    // Replaced as a whole, so a second call rebinds and a concurrent send sees either the old or
    // the new set, not a mix. The stream is shared, but the providers are plain pointers that must
    // outlive the sends using them.
    binding_ = Binding{true, std::move(stream), address, channel};
}

bool BareSenderDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/,
                                                const std::vector<std::byte>& /*packet*/) {
    return false;
}

void BareSenderDeviceFeature::SetLastMessageProcessedAt(std::chrono::steady_clock::time_point time) {
    lastMessageProcessedAt_.store(time.time_since_epoch().count());
}

// The copy also holds a reference to the stream, which keeps it alive for a send that is still
// running after a rebind.
BareSenderDeviceFeature::Binding BareSenderDeviceFeature::GetBinding() const {
    const std::lock_guard lock(bindingMutex_);
    return binding_;
}

bool BareSenderDeviceFeature::IsQelMessageProcessorInitialized() const { return GetBinding().initialized; }

Utilities::QelMessageUtilities BareSenderDeviceFeature::BoundMessageUtilities() const {
    const Binding binding = GetBinding();
    return Utilities::QelMessageUtilities(binding.channel, binding.address);
}

ResultCode BareSenderDeviceFeature::SendHeader(std::uint16_t id, std::byte param1, std::byte param2,
                                               ResultCode unbound, IGetRemoteAddress* destination) const {
    const Binding binding = GetBinding();
    if (!binding.initialized) {
        return unbound;
    }
    // Only the address provider is swapped for a given destination; channel and stream stay those
    // of the binding.
    return Utilities::QelMessageUtilities(binding.channel, destination != nullptr ? destination : binding.address)
        .SendHeaderMessage(id, param1, param2, BareSenderSource, binding.stream);
}

ResultCode BareSenderDeviceFeature::SendData(std::uint16_t id, const std::byte* data, std::uint16_t length) const {
    const Binding binding = GetBinding();
    if (!binding.initialized) {
        return ResultCode::NotInitialized;
    }
    return Utilities::QelMessageUtilities(binding.channel, binding.address)
        .SendExtendedMessage(id, data, length, false, BareSenderSource, binding.stream);
}

}  // namespace Corvelin::MotionControl::Devices::Features
