#pragma once

#include <utility>

#include "devices/devicefeaturegroup.h"

namespace Corvelin::MotionControl::Devices {

// A product's feature group over its feature set `FeatureSet`: a plain class
// whose members are the product's features in construction order, whose
// constructor does the product's own wiring (status mode, stage catalogue
// and the like) and whose destructor undoes it, and which answers
//
//     DeviceFeatureRoles Roles();
//
// with its role lists. The product's group class derives from this
// template and from the accessor interfaces (`IGet<X>DeviceFeature`) it
// publishes, and implements each accessor once, on the members it reaches
// through GetFeatures().
//
// Lifetime: the feature set is constructed completely before Roles() is
// asked, so no feature is registered before it exists (pointers between
// members may be taken earlier, as addresses only). The destructor
// withdraws every registration before the feature set is destroyed.
//
// Construction and destruction run on the thread that opens or closes the
// device. A feature set whose construction or roles throw leaves no
// registration behind.
template <typename FeatureSet>
class DeviceFeatureGroupOf : public DeviceFeatureGroup {
public:
    ~DeviceFeatureGroupOf() override { Withdraw(); }

protected:
    // Forwards `args` to the feature set's constructor.
    template <typename... Args>
    explicit DeviceFeatureGroupOf(Args&&... args) : features_(std::forward<Args>(args)...) {
        Publish(features_.Roles());
    }

    FeatureSet& GetFeatures() { return features_; }
    const FeatureSet& GetFeatures() const { return features_; }

private:
    FeatureSet features_;
};

}  // namespace Corvelin::MotionControl::Devices
