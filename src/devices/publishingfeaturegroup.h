#pragma once

#include <tuple>

#include "devices/devicefeaturegroupof.h"
#include "devices/featureaccessorof.h"

namespace Corvelin::MotionControl::Devices {

namespace PublishingFeatureGroupDetail {

// The feature set and the published interface under one roof; the accessor
// layers stack on top of it.
template <typename FeatureSet, typename Published>
class Root : public DeviceFeatureGroupOf<FeatureSet>, public Published {
protected:
    using DeviceFeatureGroupOf<FeatureSet>::DeviceFeatureGroupOf;
};

// One FeatureAccessorOf layer per accessor of the list, the first outermost.
template <typename Base, typename List>
struct Layers;

template <typename Base>
struct Layers<Base, std::tuple<>> {
    using Type = Base;
};

template <typename Base, typename First, typename... Rest>
struct Layers<Base, std::tuple<First, Rest...>> {
    using Type = typename FeatureAccessorOf<First>::template Layer<typename Layers<Base, std::tuple<Rest...>>::Type>;
};

}  // namespace PublishingFeatureGroupDetail

// A product's feature group: the feature set `FeatureSet` (see
// DeviceFeatureGroupOf: members in construction order, the product's own
// wiring, Roles()) published through `Published` (a PublishedFeatures list).
// Every accessor of the list answers with the feature set's member of the
// accessor's name (FeatureAccessorOf), so a product's group class is its
// constructor alone:
//
//     class FooDeviceFeatureGroup final
//         : public PublishingFeatureGroup<FooDeviceFeatures, IFooPublishedDeviceFeatureGroup> {
//     public:
//         explicit FooDeviceFeatureGroup(...) : PublishingFeatureGroup(...) {}
//     };
//
// Lifetime, threads and failures are those of DeviceFeatureGroupOf.
template <typename FeatureSet, typename Published>
class PublishingFeatureGroup
    : public PublishingFeatureGroupDetail::Layers<PublishingFeatureGroupDetail::Root<FeatureSet, Published>,
                                                  typename Published::AccessorList>::Type {
    using Base = typename PublishingFeatureGroupDetail::Layers<PublishingFeatureGroupDetail::Root<FeatureSet, Published>,
                                                               typename Published::AccessorList>::Type;

protected:
    using Base::Base;
};

}  // namespace Corvelin::MotionControl::Devices
