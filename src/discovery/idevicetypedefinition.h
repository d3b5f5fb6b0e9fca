#pragma once

#include "discovery/igetdevicetype.h"
#include "discovery/igetdevicetypedescription.h"

namespace Corvelin::MotionControl::Discovery {

// One entry of the serial-number prefix table: a device type and its
// description. Read-only; any thread.
class IDeviceTypeDefinition : public IGetDeviceType, public IGetDeviceTypeDescription {
public:
    ~IDeviceTypeDefinition() override = default;
};

}  // namespace Corvelin::MotionControl::Discovery
