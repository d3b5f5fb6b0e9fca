#pragma once

#include <cstddef>

namespace Corvelin::MotionControl::Devices {

// Points a unit at another bus address after it is bound: the discovery
// probe asks one address after another on the same stream.
//
// Called by the unit's owner; never blocks beyond the module's binding lock.
// After it returns every command of the unit sends to `address`, and only
// packets from `address` reach its features; a reply from the previous
// address that was still on its way counts as no answer to a request made
// afterwards.
class ISetRemoteAddress {
public:
    virtual ~ISetRemoteAddress() = default;

    virtual void SetRemoteAddress(std::byte address) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
