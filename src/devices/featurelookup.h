#pragma once

#include <type_traits>

#include "devices/featurekey.h"
#include "devices/features/framework/idevicefeaturegroup.h"
#include "devices/igetfeature.h"
#include "devices/igetpublisheddevicefeaturegroup.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices {

namespace FeatureLookupDetail {

// The group whose published table answers for `object`: the object itself
// when it is a group, else the group it publishes; null for neither.
template <typename Object>
Features::IDeviceFeatureGroup* PublishedGroupOf(Object& object) {
    if constexpr (std::is_base_of_v<Features::IDeviceFeatureGroup, Object>) {
        return &object;
    } else if constexpr (std::is_base_of_v<IGetPublishedDeviceFeatureGroup, Object>) {
        return object.GetPublishedDeviceFeatureGroup();
    } else {
        // Modules first: they are what the lookups are asked about.
        if (auto* publisher = dynamic_cast<IGetPublishedDeviceFeatureGroup*>(&object)) {
            return publisher->GetPublishedDeviceFeatureGroup();
        }
        return dynamic_cast<Features::IDeviceFeatureGroup*>(&object);
    }
}

}  // namespace FeatureLookupDetail

// Finds the feature `Requested` (a feature interface, or its accessor name
// IGet<X>DeviceFeature) in the table that `object` (a device, an axis, a
// module or a feature group) publishes, and only there. Returns 1
// (FunctionNotSupported) when it is not published, 10 (InternalError) when
// it is published but null, else 0. `feature` is null unless 0 is returned.
//
// For the object's own steps that forward to a feature (the module answers
// the stage-identification step by finding the stage-identification
// feature): those must not find the object itself.
//
// Any thread; does not block. Not owned: valid while the object exists.
template <typename Requested, typename Object>
ResultCode FindPublishedFeature(Object& object, FeatureOf<Requested>*& feature) {
    static_assert(std::is_polymorphic_v<Object>, "the lookup needs the object's dynamic type");
    using Feature = FeatureOf<Requested>;
    feature = nullptr;
    Features::IDeviceFeatureGroup* group = FeatureLookupDetail::PublishedGroupOf(object);
    void* published = nullptr;
    if (group == nullptr || !group->FindPublishedFeature(FeatureKeyOf<Feature>(), published)) {
        return ResultCode::FunctionNotSupported;
    }
    feature = static_cast<Feature*>(published);
    return feature == nullptr ? ResultCode::InternalError : ResultCode::Success;
}

// Finds the feature `Requested` of `object`, e.g.
//
//   IHomeParamsDeviceFeature* home = nullptr;
//   FindFeature<IHomeParamsDeviceFeature>(device, home);   // or
//   FindFeature<IGetHomeParamsDeviceFeature>(device, home);
//
// First in the published table (FindPublishedFeature), then on the object
// itself: a module answers for the interfaces it implements (its details,
// raw packets, packet callbacks, notification callbacks, firmware
// versions). Returns 1 (FunctionNotSupported) when neither has it, 10
// (InternalError) when the table publishes it as null, else 0. `feature`
// is null unless 0 is returned.
//
// Any thread; does not block. Not owned: valid while the object exists.
template <typename Requested, typename Object>
ResultCode FindFeature(Object& object, FeatureOf<Requested>*& feature) {
    using Feature = FeatureOf<Requested>;
    const ResultCode published = FindPublishedFeature<Feature>(object, feature);
    if (published != ResultCode::FunctionNotSupported) {
        return published;
    }
    if (auto* own = dynamic_cast<Feature*>(&object)) {
        feature = own;
        return ResultCode::Success;
    }
    return ResultCode::FunctionNotSupported;
}

}  // namespace Corvelin::MotionControl::Devices
