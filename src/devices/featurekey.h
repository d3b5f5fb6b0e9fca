#pragma once

#include <type_traits>

namespace Corvelin::MotionControl::Devices {

// Names a feature interface at run time: the address of a variable that
// exists once per interface type in the program. A feature group publishes
// its features under these keys and the lookup asks for one, so finding a
// feature costs a pointer comparison, not a cast chain.
using FeatureKey = const void*;

namespace FeatureKeyDetail {
// Not const, so no linker folds two of them into one address.
template <typename Interface>
inline char anchor = 0;
}  // namespace FeatureKeyDetail

// The key of `Interface` (cv-qualifiers ignored). A constant expression.
template <typename Interface>
constexpr FeatureKey FeatureKeyOf() {
    return &FeatureKeyDetail::anchor<std::remove_cv_t<Interface>>;
}

}  // namespace Corvelin::MotionControl::Devices
