/*
 * Checks a product's role lists, sorts its published features for lookup and connects the features
 * to each other and to a notification consumer. Publish fills the lists that Initialize, the
 * lookup and Withdraw then work from. Withdraw takes the connections down but leaves the lists as
 * they are.
 */
#include "devices/devicefeaturegroup.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "devices/features/framework/istatusmodedevicefeature.h"

namespace Corvelin::MotionControl::Devices {

namespace {

// The role text ends the exception message, so a failure names the list at fault.
template <typename Pointer>
void RequireNoNull(const std::vector<Pointer>& list, const char* role) {
    if (std::find(list.begin(), list.end(), nullptr) != list.end()) {
        throw std::invalid_argument(std::string("Feature group lists a null ") + role);
    }
}

}  // namespace

void DeviceFeatureGroup::Publish(DeviceFeatureRoles roles) {
    if (published_) {
        throw std::logic_error("Feature group roles published twice");
    }
    // The checks come before any member changes or any feature is called, so rejected roles leave
    // the group unpublished with nothing registered.
    RequireNoNull(roles.messageProcessors, "message processor");
    RequireNoNull(roles.notificationProviders, "notification provider");
    RequireNoNull(roles.settingsProviders, "settings provider");
    RequireNoNull(roles.parameterLoaders, "parameter loader");
    RequireNoNull(roles.statusItemSources, "status item source");
    if (!roles.settingsProviders.empty() && roles.settings == nullptr) {
        throw std::invalid_argument("Feature group lists settings providers but has no settings feature");
    }
    if (!roles.parameterLoaders.empty() && roles.loadParams == nullptr) {
        throw std::invalid_argument("Feature group lists parameter loaders but has no load-parameters feature");
    }
    // Sorting a copy keeps the published list in the product's own order; sorting also puts equal
    // keys side by side, which adjacent_find relies on.
    std::vector<PublishedFeature> byKey = roles.published;
    const auto keyLess = [](const PublishedFeature& a, const PublishedFeature& b) {
        return std::less<FeatureKey>()(a.key, b.key);
    };
    std::sort(byKey.begin(), byKey.end(), keyLess);
    const auto sameKey = [](const PublishedFeature& a, const PublishedFeature& b) { return a.key == b.key; };
    if (std::adjacent_find(byKey.begin(), byKey.end(), sameKey) != byKey.end()) {
        throw std::invalid_argument("Feature group publishes one interface twice");
    }
    publishedByKey_ = std::move(byKey);
    roles_ = std::move(roles);
    published_ = true;
    // The parameter has been moved from by now, so the registrations read the kept roles.
    if (roles_.settings != nullptr) {
        roles_.settings->RegisterSettingsProviders(roles_.settingsProviders);
    }
    if (roles_.loadParams != nullptr) {
        roles_.loadParams->RegisterProviders(roles_.parameterLoaders);
    }
}

void DeviceFeatureGroup::Withdraw() {
    // Tested apart from the published flag, since a group can be published without ever being
    // initialized. Clearing the pointer makes a repeated call skip this part.
    if (consumer_ != nullptr) {
        for (Features::INotificationProvider* provider : roles_.notificationProviders) {
            provider->UnregisterNotificationConsumer(consumer_);
        }
        consumer_ = nullptr;
    }
    if (!published_) {
        return;
    }
    published_ = false;
    if (roles_.loadParams != nullptr) {
        roles_.loadParams->UnregisterAllProviders();
    }
    if (roles_.settings != nullptr) {
        roles_.settings->UnregisterAllSettingsProviders();
    }
}

void DeviceFeatureGroup::Initialize(Features::INotificationConsumer& consumer,
                                    std::shared_ptr<Logging::IAddTextToLog> logger) {
    void* statusMode = nullptr;
    // A feature published as null is still found, so the pointer needs its own test. The cast
    // relies on the entry having been stored as the interface its key stands for.
    if (FindPublishedFeature(FeatureKeyOf<Features::IStatusModeDeviceFeature>(), statusMode) &&
        statusMode != nullptr) {
        static_cast<Features::IStatusModeDeviceFeature*>(statusMode)->UseLogger(logger);
    }
    if (roles_.settings != nullptr) {
        roles_.settings->UseLogger(std::move(logger));
    }
    // Kept before registering, so Withdraw can still unregister the consumer if the registration
    // throws partway.
    consumer_ = &consumer;
    consumer.RegisterNotificationProviders(roles_.notificationProviders);
}

std::vector<Features::IQelMessageProcessor*> DeviceFeatureGroup::GetQelMessageProcessors() {
    return roles_.messageProcessors;
}

bool DeviceFeatureGroup::FindPublishedFeature(FeatureKey key, void*& feature) {
    // Must use the same ordering as the sort in Publish. The search stops at the first key not
    // less than the wanted one: among 10, 20 and 30, a search for 15 stops at 20, and the equality
    // test rejects it.
    const auto found = std::lower_bound(
        publishedByKey_.begin(), publishedByKey_.end(), key,
        [](const PublishedFeature& entry, FeatureKey wanted) { return std::less<FeatureKey>()(entry.key, wanted); });
    if (found == publishedByKey_.end() || found->key != key) {
        return false;
    }
    feature = found->feature;
    return true;
}

}  // namespace Corvelin::MotionControl::Devices
