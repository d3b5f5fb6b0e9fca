#pragma once

#include <string>

namespace Corvelin::MotionControl::Discovery {

// The device string (the decimal serial number), the key devices are
// opened by; the reference lives as long as the object.
// Read-only after construction unless said otherwise; any thread may call it,
// and it never blocks.
class IGetDeviceString {
public:
    virtual ~IGetDeviceString() = default;

    virtual const std::string& GetDeviceString() const = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
