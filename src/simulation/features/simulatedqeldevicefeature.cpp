/*
 * Cuts each incoming packet into header and payload for the derived feature's ProcessPayload and
 * passes that feature's replies on to link_. The channel flag, fixed at construction, governs both
 * directions: it shifts where a received record starts and goes along with each extended reply.
 * Initialize has to run before replies can leave, since it gives link_ its stream and addresses.
 */
#include "simulation/features/simulatedqeldevicefeature.h"

#include <utility>

namespace Corvelin::MotionControl::Simulation::Features {

namespace {
constexpr std::size_t ChannelWordSize = 2;
}  // namespace

SimulatedQelDeviceFeature::SimulatedQelDeviceFeature(bool channelPrefix,
                                                     std::vector<MotionControl::Devices::QelProcessorKey> keys)
    : channelPrefix_(channelPrefix), keys_(std::move(keys)) {}

void SimulatedQelDeviceFeature::Initialize(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                           MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                           std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
    link_.Initialize(remoteAddress, remoteChannel, std::move(stream));
}

std::vector<MotionControl::Devices::QelProcessorKey> SimulatedQelDeviceFeature::GetCommandKeysForProcessMessage() {
    return keys_;
}

// Replaces the whole list, so keys given to the constructor are lost unless the caller passes them
// again.
void SimulatedQelDeviceFeature::SetCommandKeysToProcess(std::vector<MotionControl::Devices::QelProcessorKey> keys) {
    keys_ = std::move(keys);
}

void SimulatedQelDeviceFeature::ProcessMessage(const std::vector<std::byte>& packet) {
    if (packet.size() < Header::Size) {
        return;
    }
    const Header header(packet.data());
    // With a six-byte header, a 20-byte packet gives a 14-byte payload and a six-byte packet gives
    // null and 0.
    if (packet.size() > Header::Size) {
        ProcessPayload(header, packet.data() + Header::Size, packet.size() - Header::Size);
    } else {
        ProcessPayload(header, nullptr, 0);
    }
}

const std::byte* SimulatedQelDeviceFeature::GetPayloadPointer(const std::byte* payload) const {
    if (payload == nullptr || !channelPrefix_) {
        return payload;
    }
    // The length is not known here, so a caller checks GetRecordSize before reading through the
    // result.
    return payload + ChannelWordSize;
}

std::size_t SimulatedQelDeviceFeature::GetRecordSize(std::size_t payloadSize) const {
    if (!channelPrefix_) {
        return payloadSize;
    }
    // The sizes are unsigned, so a plain subtraction would wrap for a payload under two bytes: 14
    // gives 12, while 1 gives 0.
    return payloadSize < ChannelWordSize ? 0 : payloadSize - ChannelWordSize;
}

void SimulatedQelDeviceFeature::SendExtendedResponse(std::uint16_t messageId, const std::byte* data,
                                                     std::uint16_t length, std::byte source) const {
    link_.SendExtended(messageId, data, length, channelPrefix_, source);
}

void SimulatedQelDeviceFeature::SendHeaderResponse(std::uint16_t messageId, std::byte param1, std::byte param2,
                                                   std::byte source) const {
    link_.SendHeader(messageId, param1, param2, source);
}

}  // namespace Corvelin::MotionControl::Simulation::Features
