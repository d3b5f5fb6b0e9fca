#pragma once

#include <string>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices {

// Named details of a device or channel.
class IDetails {
public:
    virtual ~IDetails() = default;

    // Fills `detail` for the detail called `name`; 12 for a name it does not
    // know.
    virtual ResultCode GetDeviceDetail(const std::string& name, ZORV_DeviceDetail& detail) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
