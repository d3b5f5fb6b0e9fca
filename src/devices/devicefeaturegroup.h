#pragma once

#include <memory>
#include <vector>

#include "devices/devicefeatureroles.h"
#include "devices/features/framework/idevicefeaturegroup.h"

namespace Corvelin::MotionControl::Devices {

// The generic part of every product's feature group: takes the product's
// role lists once and does every registration they imply, so a product
// declares each feature once (its member and its place in the lists).
//
// Products do not derive from this class directly but from
// DeviceFeatureGroupOf<Features>, which builds the members first, hands
// their roles over only when all of them exist, and withdraws every
// registration before the members are destroyed.
//
// Publishing (from the group's constructor), Initialize and the teardown run
// on the thread that opens or closes the device, one at a time; they take
// no locks. The lists may be read from any thread once published.
class DeviceFeatureGroup : public Features::IDeviceFeatureGroup {
public:
    ~DeviceFeatureGroup() override = default;

    DeviceFeatureGroup(const DeviceFeatureGroup&) = delete;
    DeviceFeatureGroup& operator=(const DeviceFeatureGroup&) = delete;

    // Keeps `consumer` (not owned) and registers it with the notification
    // providers, in list order; hands `logger` to the settings feature and
    // to the published status-mode feature (for its polling timer).
    void Initialize(Features::INotificationConsumer& consumer,
                    std::shared_ptr<Logging::IAddTextToLog> logger) override;
    // The message processors, in list order.
    std::vector<Features::IQelMessageProcessor*> GetQelMessageProcessors() override;
    // A binary search of the published table; nothing before Publish.
    bool FindPublishedFeature(FeatureKey key, void*& feature) override;

    // The roles as published; empty lists before Publish.
    const DeviceFeatureRoles& GetRoles() const { return roles_; }

protected:
    DeviceFeatureGroup() = default;

    // Once, when every member exists: keeps the roles, hands the settings
    // providers to the settings feature and the parameter loaders to the
    // load-parameters feature, each list in its order. Throws
    // std::invalid_argument for a null entry, for providers or loaders
    // without their feature, for a key published twice, and
    // std::logic_error on a second call; the
    // device factory turns that into a failed creation.
    void Publish(DeviceFeatureRoles roles);

    // Undoes Publish and Initialize while the members still exist: the
    // notification providers forget the consumer (without calling it, so it
    // may be gone already), the load-parameters and settings features
    // forget their providers. Idempotent.
    void Withdraw();

private:
    DeviceFeatureRoles roles_;
    // roles_.published sorted by key, for the lookup.
    std::vector<PublishedFeature> publishedByKey_;
    bool published_ = false;
    // Set by Initialize; only compared, never called after Initialize.
    Features::INotificationConsumer* consumer_ = nullptr;
};

}  // namespace Corvelin::MotionControl::Devices
