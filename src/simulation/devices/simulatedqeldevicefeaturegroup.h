#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "protocol/igetremoteaddress.h"
#include "protocol/igetremotechannel.h"
#include "protocol/qelprocessorkey.h"
#include "protocol/qelprocessorkeyhasher.h"
#include "simulation/isimulatedqeldevicefeature.h"
#include "transport/datastreams/simulateddatastream.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The responders of one simulated controller (or channel) and who answers
// which processor key: built once from the controller's list, in the list's
// order, each responder with the keys it states. A packet reaches every
// responder listed under its key, in list order; a responder listed twice,
// or stating a key twice, is reached once. Nothing is dispatched before the
// first Initialize.
//
// Threads: built and initialized on the connecting thread; ProcessPacket on
// the thread that writes to the simulated stream, and a responder may cause
// further packets on the same thread. The table never changes after
// construction, so dispatch takes no lock. The responders are not owned and
// must outlive the group's last ProcessPacket. Nothing here reports an error.
class SimulatedQelDeviceFeatureGroup {
public:
    struct Responder {
        // What the responder is, for a reader of a failed check.
        std::string_view name;
        ISimulatedQelDeviceFeature* feature;
    };
    struct Registered {
        std::string_view name;
        ISimulatedQelDeviceFeature* feature;
        std::vector<MotionControl::Devices::QelProcessorKey> keys;
    };

    // Asks each responder for its keys; null responders are skipped.
    explicit SimulatedQelDeviceFeatureGroup(const std::vector<Responder>& responders);

    // Connects every responder, in list order, to the providers (not owned;
    // the controller's, outliving the group) and the stream (shared).
    // Calling again re-connects; nothing is registered twice.
    void Initialize(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                    MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                    const std::shared_ptr<Transport::DataStreams::SimulatedDataStream>& stream);
    // Hands a whole packet to the responders of its key; drops it silently
    // when there are none or it is shorter than a header.
    void ProcessPacket(const std::vector<std::byte>& packet);

    // The names of the responders a packet under `key` reaches, in order.
    std::vector<std::string_view> Answering(const MotionControl::Devices::QelProcessorKey& key) const;
    // Every responder with the keys it stated, in list order.
    const std::vector<Registered>& Responders() const { return responders_; }

private:
    using FeatureSet = std::vector<ISimulatedQelDeviceFeature*>;

    std::vector<Registered> responders_;
    std::unordered_map<MotionControl::Devices::QelProcessorKey, FeatureSet, MotionControl::Devices::QelProcessorKeyHasher>
        table_;
    std::atomic<bool> connected_{false};
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
