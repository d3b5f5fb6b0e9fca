#pragma once

#include "devices/features/framework/igetdisconnectdevicefeature.h"
#include "devices/features/framework/igethardwareinfodevicefeature.h"
#include "devices/features/framework/igetloadparamsdevicefeature.h"
#include "devices/publishedfeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// The features the discovery probe publishes: hardware information to
// identify a controller, the disconnect message to leave it, and an empty
// parameter load. The pointers belong to the group and live as long as it;
// any thread; nothing blocks.
class IQelDiscoveryPublishedDeviceFeatureGroup
    : public PublishedFeatures<Features::IGetDisconnectDeviceFeature, Features::IGetHardwareInfoDeviceFeature,
                               Features::IGetLoadParamsDeviceFeature> {};

}  // namespace Corvelin::MotionControl::Devices::Products
