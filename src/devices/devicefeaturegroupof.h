#pragma once

#include <utility>

#include "devices/devicefeaturegroup.h"
#include "devices/featuretable.h"

namespace Corvelin::MotionControl::Devices {

// A product's feature group over its feature set `FeatureSet`: a plain class
// whose members are the product's features in construction order, whose
// constructor does the product's own wiring (status mode, stage catalogue
// and the like) and whose destructor undoes it, and which declares its
// roles and published features with its member table
//
//     static constexpr auto Table();   // see featuretable.h
//
// (checked here at compile time), or, for test doubles, answers
//
//     DeviceFeatureRoles Roles();
//
// with its lists directly.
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
        if constexpr (requires { FeatureSet::Table(); }) {
            static_assert(NoRoleMistakeAt<FirstRoleMistake(FeatureSet::Table())>,
                          "a member of the table misses a role its type plays (see featuretable.h)");
            Publish(RolesFromTable(FeatureSet::Table(), features_));
        } else {
            Publish(features_.Roles());
        }
    }

    FeatureSet& GetFeatures() { return features_; }
    const FeatureSet& GetFeatures() const { return features_; }

private:
    FeatureSet features_;
};

}  // namespace Corvelin::MotionControl::Devices
