#pragma once

#include <memory>
#include <vector>

#include "devices/featurekey.h"
#include "devices/features/framework/iqelmessageprocessor.h"
#include "logging/iaddtexttolog.h"
#include "utilities/inotificationconsumer.h"

namespace Corvelin::MotionControl::Devices::Features {

// The object that owns every feature of one device (or one axis) and wires
// them to each other. Its module holds it, hands it the module's
// notification consumer, registers its message processors, and lets the
// feature lookup (featurelookup.h) reach the features it publishes, each
// under the key of its interface.
//
// Called on the thread that opens or closes the device, one call at a time.
// Nothing blocks.
class IDeviceFeatureGroup {
public:
    virtual ~IDeviceFeatureGroup() = default;

    // Registers `consumer` with the group's notification providers, in the
    // product's order. `consumer` is not owned; the module that calls this
    // unregisters itself from the providers before it lets the group go. A
    // second call registers again (the providers keep one entry each).
    // `logger` (shared, may be null) is the module's, handed to the group's
    // settings feature and status-mode feature for the lines they write.
    virtual void Initialize(INotificationConsumer& consumer, std::shared_ptr<Logging::IAddTextToLog> logger) = 0;

    // The group's message processors in the product's registration order.
    // Not owned: they live as long as the group.
    virtual std::vector<IQelMessageProcessor*> GetQelMessageProcessors() = 0;

    // True when the group publishes a feature under `key` (FeatureKeyOf an
    // interface); `feature` is then that feature as the keyed interface,
    // stored untyped (null for one published but missing), else untouched.
    // Any thread; takes no lock and never blocks.
    virtual bool FindPublishedFeature(FeatureKey key, void*& feature) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
