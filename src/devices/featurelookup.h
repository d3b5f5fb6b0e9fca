#pragma once

#include <type_traits>

#include "utilities/resultcode.h"
#include "devices/igetpublisheddevicefeaturegroup.h"

namespace Corvelin::MotionControl::Devices {

// Finds the accessor interface `Accessor` (an `IGet<X>DeviceFeature`) of a
// device, an axis or any object that may publish one: the object itself
// when it derives from the accessor, else the feature group it publishes
// (IGetPublishedDeviceFeatureGroup). Null when neither publishes it.
//
// Any thread; does not block. The pointer is not owned and is valid while
// the object exists.
template <typename Accessor, typename Object>
Accessor* FindFeatureAccessor(Object& object) {
    static_assert(std::is_polymorphic_v<Object>, "the lookup needs the object's dynamic type");
    if (auto* accessor = dynamic_cast<Accessor*>(&object)) {
        return accessor;
    }
    auto* publisher = dynamic_cast<IGetPublishedDeviceFeatureGroup*>(&object);
    if (publisher == nullptr) {
        return nullptr;
    }
    Features::IDeviceFeatureGroup* group = publisher->GetPublishedDeviceFeatureGroup();
    return group == nullptr ? nullptr : dynamic_cast<Accessor*>(group);
}

// Finds a feature through its accessor, e.g.
//   FindFeature(device, &IGetHomeParamsDeviceFeature::GetHomeParamsDeviceFeature, feature)
// Returns 1 (FunctionNotSupported) when neither the object nor its group
// publishes the accessor, 10 (InternalError) when the accessor gives null,
// else 0. `feature` is null unless 0 is returned; it is not owned.
template <typename Accessor, typename Feature, typename Object>
ResultCode FindFeature(Object& object, Feature* (Accessor::*get)(), Feature*& feature) {
    feature = nullptr;
    Accessor* accessor = FindFeatureAccessor<Accessor>(object);
    if (accessor == nullptr) {
        return ResultCode::FunctionNotSupported;
    }
    feature = (accessor->*get)();
    return feature == nullptr ? ResultCode::InternalError : ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices
