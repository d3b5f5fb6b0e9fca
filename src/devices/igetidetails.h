#pragma once

#include "devices/idetails.h"

namespace Corvelin::MotionControl::Devices {

class IGetIDetails {
public:
    virtual ~IGetIDetails() = default;

    // The unit's named details, or null when it has none.
    virtual IDetails* GetIDetails() = 0;
};

}  // namespace Corvelin::MotionControl::Devices
