#pragma once

#include <utility>
#include <vector>

#include "devices/devicefeaturegroupof.h"
#include "devices/devicefeatureroles.h"
#include "devices/publishedfeature.h"

namespace Corvelin::MotionControl::Testing {

// A feature group that only publishes the given entries (null ones too, for
// the lookup's 10) and plays no other role: for modules whose tests are
// about finding features, not about registering them.
struct PublishedOnlyFeatures {
    explicit PublishedOnlyFeatures(std::vector<Devices::PublishedFeature> entries) : published(std::move(entries)) {}

    Devices::DeviceFeatureRoles Roles() {
        Devices::DeviceFeatureRoles roles;
        roles.published = published;
        return roles;
    }

    std::vector<Devices::PublishedFeature> published;
};

class PublishedOnlyGroup : public Devices::DeviceFeatureGroupOf<PublishedOnlyFeatures> {
public:
    explicit PublishedOnlyGroup(std::vector<Devices::PublishedFeature> entries)
        : DeviceFeatureGroupOf(std::move(entries)) {}
};

// The entry of `Interface` published as null.
template <typename Interface>
Devices::PublishedFeature PublishedAsNull() {
    return {Devices::FeatureKeyOf<Interface>(), nullptr};
}

}  // namespace Corvelin::MotionControl::Testing
