#pragma once

#include "devices/products/ottrebsubchanneldevicefeatures.h"
#include "devices/products/qelaxis.h"

namespace Corvelin::MotionControl::Devices::Products {

// One output channel of the four-channel compact inertial motor controller
// (OttreB): an axis on the multi-axis frame with the features of
// OttreBSubchannelDeviceFeatures. Everything done with one inertia motor
// goes through its handle; the main unit gives it its channel bit.
using OttreBSubchannel = QelAxis<OttreBSubchannelDeviceFeatures>;
using OttreBSubchannelDeviceFeatureGroup = OttreBSubchannel::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
