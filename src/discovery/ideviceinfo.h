#pragma once

#include "discovery/igetdeviceinfo.h"
#include "discovery/igetdevicestring.h"
#include "discovery/igetparentdevicestring.h"
#include "discovery/igettransportstring.h"

namespace Corvelin::MotionControl::Discovery {

// The identity of a discovered device. Read-only after construction, so any
// thread may read it without a lock; shared by the records made from it.
class IDeviceInfo : public IGetDeviceInfo,
                    public IGetDeviceString,
                    public IGetParentDeviceString,
                    public IGetTransportString {
public:
    ~IDeviceInfo() override = default;
};

}  // namespace Corvelin::MotionControl::Discovery
