/*
 * Routes packets to responders through a lookup built from the keys they state. The constructor
 * fills two structures: responders_ keeps every non-null listing with its keys, and table_ keeps
 * the distinct features under each key, in list order. Initialize walks the first and then sets
 * connected_, which ProcessPacket checks before it looks in the second. Answering reads that same
 * table, so it names the features a packet would reach.
 */
#include "simulation/devices/simulatedqeldevicefeaturegroup.h"

#include <algorithm>

#include "protocol/messageheader.h"
#include "protocol/qelmessageutilities.h"

namespace Corvelin::MotionControl::Simulation::Devices {

SimulatedQelDeviceFeatureGroup::SimulatedQelDeviceFeatureGroup(const std::vector<Responder>& responders) {
    for (const Responder& responder : responders) {
        if (responder.feature == nullptr) {
            continue;
        }
        // Looked up before the push below, which would otherwise make every responder find itself.
        const bool listed = std::any_of(responders_.begin(), responders_.end(), [&](const Registered& earlier) {
            return earlier.feature == responder.feature;
        });
        responders_.push_back(
            {responder.name, responder.feature, responder.feature->GetCommandKeysForProcessMessage()});
        if (listed) {
            continue;
        }
        // For a list A, B, A where A states k and B states k twice, table_[k] ends as {A, B},
        // while responders_ holds three entries.
        for (const auto& key : responders_.back().keys) {
            FeatureSet& set = table_[key];
            if (std::find(set.begin(), set.end(), responder.feature) == set.end()) {
                set.push_back(responder.feature);
            }
        }
    }
}

void SimulatedQelDeviceFeatureGroup::Initialize(
    MotionControl::Devices::IGetRemoteAddress* remoteAddress, MotionControl::Devices::IGetRemoteChannel* remoteChannel,
    const std::shared_ptr<Transport::DataStreams::SimulatedDataStream>& stream) {
    for (const Registered& responder : responders_) {
        responder.feature->Initialize(remoteAddress, remoteChannel, stream);
    }
    // Set last, so a packet arriving during the first pass is dropped instead of reaching a
    // responder not yet initialized.
    connected_ = true;
}

void SimulatedQelDeviceFeatureGroup::ProcessPacket(const std::vector<std::byte>& packet) {
    if (!connected_ || packet.size() < Protocol::Qel::HostControllerProtocol::MessageHeader::Size) {
        return;
    }
    const auto found = table_.find(Utilities::QelMessageUtilities::GetQelProcessorKey(packet));
    if (found == table_.end()) {
        return;
    }
    for (ISimulatedQelDeviceFeature* feature : found->second) {
        feature->ProcessMessage(packet);
    }
}

std::vector<std::string_view> SimulatedQelDeviceFeatureGroup::Answering(
    const MotionControl::Devices::QelProcessorKey& key) const {
    std::vector<std::string_view> names;
    const auto found = table_.find(key);
    if (found == table_.end()) {
        return names;
    }
    for (const ISimulatedQelDeviceFeature* feature : found->second) {
        // Always finds an entry, since table_ holds only features already pushed to responders_;
        // one listed twice goes by its first name.
        const auto responder = std::find_if(responders_.begin(), responders_.end(),
                                            [&](const Registered& listed) { return listed.feature == feature; });
        names.push_back(responder->name);
    }
    return names;
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
