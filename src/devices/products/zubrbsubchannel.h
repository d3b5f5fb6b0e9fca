#pragma once

#include "devices/products/qelaxis.h"
#include "devices/products/zubrbsubchanneldevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// One stage axis of the three-axis compact inertial stage controller
// (ZubrB): an axis on the multi-axis frame with the features of
// ZubrBSubchannelDeviceFeatures. Everything done with one stage goes
// through its handle; the main unit gives it its channel bit.
using ZubrBSubchannel = QelAxis<ZubrBSubchannelDeviceFeatures>;
using ZubrBSubchannelDeviceFeatureGroup = ZubrBSubchannel::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
