#pragma once

#include <optional>
#include <string>

namespace Corvelin::MotionControl::Discovery {

// The rack controller's device string of a rack bay; empty for any other
// device. The reference lives as long as the object.
// Read-only after construction unless said otherwise; any thread may call it,
// and it never blocks.
class IGetParentDeviceString {
public:
    virtual ~IGetParentDeviceString() = default;

    virtual const std::optional<std::string>& GetParentDeviceString() const = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
