#pragma once

#include <string>

namespace Corvelin::MotionControl::Discovery {

// The transport string of the connection a device was found on; the
// reference lives as long as the object.
// Read-only after construction unless said otherwise; any thread may call it,
// and it never blocks.
class IGetTransportString {
public:
    virtual ~IGetTransportString() = default;

    virtual const std::string& GetTransportString() const = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
