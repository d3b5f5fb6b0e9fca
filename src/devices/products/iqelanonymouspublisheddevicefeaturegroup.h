#pragma once

namespace Corvelin::MotionControl::Devices::Products {

// The features the anonymous device publishes: none. A feature lookup on it
// finds no accessor and answers 1 (FunctionNotSupported).
class IQelAnonymousPublishedDeviceFeatureGroup {
public:
    virtual ~IQelAnonymousPublishedDeviceFeatureGroup() = default;
};

}  // namespace Corvelin::MotionControl::Devices::Products
