#pragma once

namespace Corvelin::MotionControl::Devices {

// The accessor of one feature interface, as a type only. The accessor names
// of the feature interfaces (`IGetHomeParamsDeviceFeature` and the others)
// are aliases of it, declared beside each interface:
//
//     using IGetHomeParamsDeviceFeature = IGetFeature<IHomeParamsDeviceFeature>;
//
// Nothing derives from it and nothing implements it: a feature group
// publishes the interface itself (PublishedFeature), and FindFeature accepts
// either the interface or its accessor name.
template <typename Feature>
struct IGetFeature {
    using Type = Feature;
    IGetFeature() = delete;
};

// The feature interface a lookup asks for: `Requested` itself, or the
// interface behind an accessor name.
template <typename Requested>
struct FeatureOfRequest {
    using Type = Requested;
};
template <typename Feature>
struct FeatureOfRequest<IGetFeature<Feature>> {
    using Type = Feature;
};
template <typename Requested>
using FeatureOf = typename FeatureOfRequest<Requested>::Type;

}  // namespace Corvelin::MotionControl::Devices
