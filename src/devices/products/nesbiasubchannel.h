#pragma once

#include "devices/products/nesbiasubchanneldevicefeatures.h"
#include "devices/products/qelaxis.h"

namespace Corvelin::MotionControl::Devices::Products {

// One piezo output of the compact optical tracking controller (NesbiA): an
// axis on the multi-axis frame with the features of
// NesbiASubchannelDeviceFeatures, on channel bit 1 or 2.
using NesbiASubchannel = QelAxis<NesbiASubchannelDeviceFeatures>;
using NesbiASubchannelDeviceFeatureGroup = NesbiASubchannel::Group;

}  // namespace Corvelin::MotionControl::Devices::Products
