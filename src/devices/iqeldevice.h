#pragma once

#include "devices/igetdeviceinfo.h"
#include "devices/igetfirmwareversioninfo.h"
#include "devices/iinitializedevice.h"
#include "devices/iqelmodule.h"
#include "devices/irefuseanothercontroller.h"
#include "devices/isetoperatingmodes.h"
#include "devices/ishutdowndevice.h"

namespace Corvelin::MotionControl::Devices {

// An opened controller as the system manager and the native interface hold
// it.
class IQelDevice : public IQelModule,
                   public IGetDeviceInfo,
                   public IGetFirmwareVersionInfo,
                   public IInitializeDevice,
                   public ISetOperatingModes,
                   public IShutdownDevice,
                   public IRefuseAnotherController {
public:
    ~IQelDevice() override = default;
};

}  // namespace Corvelin::MotionControl::Devices
