#pragma once

#include <cstdint>

#include "zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation {

// The status-bit word of a channel's status. Any thread; each call is atomic
// against the other writers of the status; cannot fail.
class IStatusBitsStore {
public:
    virtual ~IStatusBitsStore() = default;

    virtual std::uint32_t GetStatusBits() = 0;
    virtual void SetStatusBits(ZORV_UniversalStatusBit bits) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
