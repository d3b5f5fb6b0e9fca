#pragma once

#include "discovery/igetcachedhardwareinfo.h"
#include "discovery/igetdeviceaddress.h"
#include "discovery/igetdeviceinfo.h"
#include "discovery/igetdevicestring.h"
#include "discovery/igetparentdevicestring.h"
#include "discovery/igettransportstring.h"
#include "discovery/igetupdatenumber.h"
#include "discovery/iissimulated.h"
#include "discovery/isetupdatenumber.h"

namespace Corvelin::MotionControl::Discovery {

// An entry of the device list. Shared by the service that found it, the
// system manager's list and any device-list event not yet delivered; it
// goes (and says so in the log) when the last of them lets go. Every getter
// reads data fixed at construction except the update number.
class IDiscoveredDevice : public IGetCachedHardwareInfo,
                          public IGetDeviceAddress,
                          public IGetDeviceInfo,
                          public IGetDeviceString,
                          public IGetParentDeviceString,
                          public IGetTransportString,
                          public IGetUpdateNumber,
                          public IIsSimulated,
                          public ISetUpdateNumber {
public:
    ~IDiscoveredDevice() override = default;
};

}  // namespace Corvelin::MotionControl::Discovery
