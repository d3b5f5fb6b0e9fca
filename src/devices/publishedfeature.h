#pragma once

#include "devices/featurekey.h"

namespace Corvelin::MotionControl::Devices {

// One entry of a feature group's published table: a feature interface's key
// and the feature seen through that interface. The pointer is stored
// untyped and cast back only by a lookup that asked for the same key, so it
// is always read as the interface it was stored as. Not owned: it points
// into the group. Null means "published but missing", which the lookup
// answers with 10 (InternalError).
struct PublishedFeature {
    FeatureKey key = nullptr;
    void* feature = nullptr;

    // `member` published as `Interface`.
    template <typename Interface, typename Member>
    static PublishedFeature As(Member& member) {
        Interface* feature = &member;
        return {FeatureKeyOf<Interface>(), feature};
    }
};

}  // namespace Corvelin::MotionControl::Devices
