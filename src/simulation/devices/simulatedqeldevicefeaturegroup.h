#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "protocol/qelprocessorkeyhasher.h"
#include "simulation/devices/isimulatedqeldevicefeaturegroup.h"
#include "simulation/features/simulatedhardwareinfodevicefeature.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/isimulatedqeldevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// Base of a simulated product's feature group: owns the hardware-information
// feature, keeps the dispatch table from processor key to the features
// registered for it, and hands each packet to them. A derived group owns its
// other features and registers them (in its list order) in Initialize.
//
// The table only grows; a feature is in a key's set at most once, so a
// re-connection registers nothing twice. It is guarded, because a
// re-connection may run while another thread writes; dispatch works on a
// snapshot, so a feature may cause further packets on the same thread.
// Features must outlive the group's last ProcessPacket (derived groups own
// them as members).
class SimulatedQelDeviceFeatureGroup : public ISimulatedQelDeviceFeatureGroup {
public:
    explicit SimulatedQelDeviceFeatureGroup(IHardwareInfoReadOnlyStore& store);

    ZORV_HardwareInfo GetHardwareInfo() override;
    // Packets shorter than a header reach no feature.
    void ProcessPacket(const std::vector<std::byte>& packet) override;

protected:
    // Initializes the feature with the three arguments, then adds it to the
    // set of each of its keys. Not owned.
    void InitializeDeviceFeature(ISimulatedQelDeviceFeature* feature,
                                 MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                 MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                 const std::shared_ptr<Transport::DataStreams::SimulatedDataStream>& stream);
    // The same for each feature of a group's list, in list order.
    void InitializeDeviceFeatures(std::initializer_list<ISimulatedQelDeviceFeature*> features,
                                  MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                  MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                  const std::shared_ptr<Transport::DataStreams::SimulatedDataStream>& stream);

    Features::SimulatedHardwareInfoDeviceFeature& HardwareInfoFeature() { return hardwareInfo_; }

private:
    using FeatureSet = std::vector<ISimulatedQelDeviceFeature*>;

    Features::SimulatedHardwareInfoDeviceFeature hardwareInfo_;
    std::mutex tableMutex_;
    std::unordered_map<MotionControl::Devices::QelProcessorKey, FeatureSet, MotionControl::Devices::QelProcessorKeyHasher>
        table_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
