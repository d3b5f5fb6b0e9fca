#pragma once

#include "utilities/resultcode.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices {

class IGetFirmwareVersionInfo {
public:
    virtual ~IGetFirmwareVersionInfo() = default;

    // The firmware the device last reported and the firmware its product
    // requires.
    virtual ResultCode GetFirmwareVersionInfo(FirmwareVersion& device, FirmwareVersion& required) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
