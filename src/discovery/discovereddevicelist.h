#pragma once

#include <list>
#include <memory>

#include "discovery/idiscovereddevice.h"

namespace Corvelin::MotionControl::Discovery {

// Devices found or lost in a discovery pass, in the order they were found.
using DiscoveredDeviceList = std::list<std::shared_ptr<IDiscoveredDevice>>;

}  // namespace Corvelin::MotionControl::Discovery
