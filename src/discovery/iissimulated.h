#pragma once

namespace Corvelin::MotionControl::Discovery {

// Whether a device is a simulated controller.
// Read-only after construction unless said otherwise; any thread may call it,
// and it never blocks.
class IIsSimulated {
public:
    virtual ~IIsSimulated() = default;

    virtual bool IsSimulated() const = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
