#pragma once

#include <string>

namespace Corvelin::MotionControl::Discovery {

// The description text of a device type; the reference lives as long as the object.
// Read-only after construction unless said otherwise; any thread may call it,
// and it never blocks.
class IGetDeviceTypeDescription {
public:
    virtual ~IGetDeviceTypeDescription() = default;

    virtual const std::string& GetDeviceTypeDescription() const = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
