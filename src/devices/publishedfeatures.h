#pragma once

#include <tuple>

namespace Corvelin::MotionControl::Devices {

// The accessor interface a product publishes, declared once as the list of
// its feature accessors (`IGet<X>DeviceFeature`), in the product's order:
//
//     class IFooPublishedDeviceFeatureGroup
//         : public PublishedFeatures<Features::IGetHomeParamsDeviceFeature, ...> {};
//
// The product's group (PublishingFeatureGroup) implements every accessor of
// the list from FeatureAccessorOf, so the list is the only place a product
// names its accessors. The lookup (featurelookup.h) finds exactly these.
//
// Any thread; the accessors never block; the features they return are not
// owned and live as long as the group.
template <typename... Accessors>
class PublishedFeatures : public Accessors... {
public:
    // The accessors as a type list (never an object).
    using AccessorList = std::tuple<Accessors...>;

    virtual ~PublishedFeatures() = default;
};

}  // namespace Corvelin::MotionControl::Devices
