#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "protocol/igetremoteaddress.h"
#include "protocol/igetremotechannel.h"
#include "protocol/qelprocessorkey.h"
#include "transport/datastreams/simulateddatastream.h"

namespace Corvelin::MotionControl::Simulation {

// One piece of a simulated controller that answers a few host messages.
// Initialize runs when the controller is connected to a stream (on the
// connecting thread); ProcessMessage on the thread that writes to the stream,
// which for a controller with channels is any of their threads, several at
// once: a packet is answered from that packet alone, nothing of it is kept
// beyond the call. Neither blocks beyond delivering a reply, and neither
// reports an error.
class ISimulatedQelDeviceFeature {
public:
    virtual ~ISimulatedQelDeviceFeature() = default;

    // The providers are not owned and must outlive the feature (they are the
    // controller's); either may be null. The stream is shared until the next
    // Initialize or the feature's end. Calling again replaces all three.
    virtual void Initialize(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                            MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                            std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) = 0;
    // The keys whose packets the feature handles.
    virtual std::vector<MotionControl::Devices::QelProcessorKey> GetCommandKeysForProcessMessage() = 0;
    // A whole packet of at least six bytes under one of those keys.
    virtual void ProcessMessage(const std::vector<std::byte>& packet) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
