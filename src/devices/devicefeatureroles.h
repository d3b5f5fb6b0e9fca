#pragma once

#include <vector>

#include "devices/features/framework/iautomaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/iloadparams.h"
#include "devices/features/framework/iqelmessageprocessor.h"
#include "devices/features/framework/isettingsprovider.h"
#include "devices/features/framework/isettingsprovidersregistration.h"
#include "devices/features/framework/istatusitemprovider.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/publishedfeature.h"
#include "utilities/inotificationprovider.h"

namespace Corvelin::MotionControl::Devices {

// A product's features by role: the one place where a product says which
// of its features play which part. Every list is kept in the order given,
// which is the order the product's table prescribes (registration order,
// notification order, settings order, parameter request order, status item
// order). No entry may be null, except a published feature's (which the
// lookup then answers with 10, InternalError). None of the pointers is owned: all point
// into the feature group that hands the roles over, and live as long as it.
struct DeviceFeatureRoles {
    // Registered with the module (keys, address, channel, stream), in order.
    std::vector<Features::IQelMessageProcessor*> messageProcessors;
    // Handed to the module's notification consumer by Initialize, in order.
    std::vector<Features::INotificationProvider*> notificationProviders;
    // Handed to `settings` in order; requires `settings`.
    std::vector<Features::ISettingsProvider*> settingsProviders;
    // Handed to `loadParams` in order; this is the order in which the
    // parameters are requested on connect. Requires `loadParams`.
    std::vector<Features::ILoadParams*> parameterLoaders;
    // The status stores and features that keep items in the device's status
    // item store. They create their items as they are constructed, so their
    // member order is the order the device lists its items in; the list
    // records that order for whoever answers for the items.
    std::vector<Features::IStatusItemProvider*> statusItemSources;
    // What the feature lookup finds, each feature under the key of the
    // interface it is published as. A key appears at most once.
    std::vector<PublishedFeature> published;

    // The product's settings feature; null when it has none.
    Features::ISettingsProvidersRegistration* settings = nullptr;
    // The product's load-parameters feature; null when it has none.
    Features::LoadParamsDeviceFeature* loadParams = nullptr;
    // The automatic status updates the product's status mode switches; not
    // published, so applications never reach it. Null when it has none.
    Features::IAutomaticStatusUpdatesDeviceFeature* automaticStatusUpdates = nullptr;
};

}  // namespace Corvelin::MotionControl::Devices
