#include "simulation/devices/simulatedqeldevicefeaturegroup.h"

#include <algorithm>

#include "protocol/messageheader.h"
#include "protocol/qelmessageutilities.h"

namespace Corvelin::MotionControl::Simulation::Devices {

SimulatedQelDeviceFeatureGroup::SimulatedQelDeviceFeatureGroup(IHardwareInfoReadOnlyStore& store)
    : hardwareInfo_(store) {}

ZORV_HardwareInfo SimulatedQelDeviceFeatureGroup::GetHardwareInfo() { return hardwareInfo_.GetHardwareInfo(); }

void SimulatedQelDeviceFeatureGroup::InitializeDeviceFeature(
    ISimulatedQelDeviceFeature* feature, MotionControl::Devices::IGetRemoteAddress* remoteAddress,
    MotionControl::Devices::IGetRemoteChannel* remoteChannel,
    const std::shared_ptr<Transport::DataStreams::SimulatedDataStream>& stream) {
    if (feature == nullptr) {
        return;
    }
    feature->Initialize(remoteAddress, remoteChannel, stream);
    const auto keys = feature->GetCommandKeysForProcessMessage();
    std::lock_guard lock(tableMutex_);
    for (const auto& key : keys) {
        FeatureSet& set = table_[key];
        if (std::find(set.begin(), set.end(), feature) == set.end()) {
            set.push_back(feature);
        }
    }
}

void SimulatedQelDeviceFeatureGroup::InitializeDeviceFeatures(
    std::initializer_list<ISimulatedQelDeviceFeature*> features,
    MotionControl::Devices::IGetRemoteAddress* remoteAddress, MotionControl::Devices::IGetRemoteChannel* remoteChannel,
    const std::shared_ptr<Transport::DataStreams::SimulatedDataStream>& stream) {
    for (ISimulatedQelDeviceFeature* feature : features) {
        InitializeDeviceFeature(feature, remoteAddress, remoteChannel, stream);
    }
}

void SimulatedQelDeviceFeatureGroup::ProcessPacket(const std::vector<std::byte>& packet) {
    if (packet.size() < Protocol::Qel::HostControllerProtocol::MessageHeader::Size) {
        return;
    }
    FeatureSet features;
    {
        std::lock_guard lock(tableMutex_);
        const auto found = table_.find(Utilities::QelMessageUtilities::GetQelProcessorKey(packet));
        if (found == table_.end()) {
            return;
        }
        features = found->second;
    }
    for (ISimulatedQelDeviceFeature* feature : features) {
        feature->ProcessMessage(packet);
    }
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
