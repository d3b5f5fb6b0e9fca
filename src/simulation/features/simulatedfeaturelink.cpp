/*
 * Holds the address provider, channel provider and stream that simulated features answer through,
 * and sends replies over them. Initialize swaps all three under the mutex, and each query or send
 * first takes a copy with Take and then works without the lock. A send therefore uses one
 * consistent set even if Initialize runs meanwhile.
 */
#include "simulation/features/simulatedfeaturelink.h"

#include <utility>

#include "protocol/qelmessageutilities.h"

namespace Corvelin::MotionControl::Simulation::Features {

using Utilities::QelMessageUtilities;

// The providers are kept as raw pointers and must outlive every call that may still hold a copy;
// the stream is shared.
void SimulatedFeatureLink::Initialize(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                      MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                      std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
    std::lock_guard lock(mutex_);
    current_ = Snapshot{remoteAddress, remoteChannel, std::move(stream)};
}

// The copy adds a reference to the stream, so it stays alive for the caller after a later
// Initialize.
SimulatedFeatureLink::Snapshot SimulatedFeatureLink::Take() const {
    std::lock_guard lock(mutex_);
    return current_;
}

// False without a provider or when the provider reports no channel; use the output only on true.
bool SimulatedFeatureLink::GetChannel(std::byte& channel) const {
    const Snapshot link = Take();
    return link.remoteChannel != nullptr && link.remoteChannel->GetRemoteChannel(channel);
}

// The builders refuse (and nothing is written) without a stream or when a
// provider is missing or silent; the simulation reports nothing, so their
// result is not needed.
void SimulatedFeatureLink::SendExtended(std::uint16_t messageId, const std::byte* data, std::uint16_t length,
                                        bool withChannel, std::byte source) const {
    const Snapshot link = Take();
    const QelMessageUtilities utilities(link.remoteChannel, link.remoteAddress);
    static_cast<void>(
        utilities.SendExtendedResponseToQelDevice(messageId, data, length, withChannel, source, link.stream));
}

// Both parameters travel in the header itself, so there is no data block or length.
void SimulatedFeatureLink::SendHeader(std::uint16_t messageId, std::byte param1, std::byte param2,
                                      std::byte source) const {
    const Snapshot link = Take();
    const QelMessageUtilities utilities(link.remoteChannel, link.remoteAddress);
    static_cast<void>(utilities.SendHeaderResponseToQelDevice(messageId, param1, param2, source, link.stream));
}

// Takes withChannel last, after source, whereas SendExtended takes it before source.
void SimulatedFeatureLink::SendSubmessage(std::uint16_t messageId, std::uint16_t subMessageId, const std::byte* data,
                                          std::uint16_t length, std::byte source, bool withChannel) const {
    const Snapshot link = Take();
    const QelMessageUtilities utilities(link.remoteChannel, link.remoteAddress);
    static_cast<void>(utilities.SendExtendedSubmessageResponseToQelDevice(messageId, subMessageId, data, length,
                                                                          source, link.stream, withChannel));
}

}  // namespace Corvelin::MotionControl::Simulation::Features
