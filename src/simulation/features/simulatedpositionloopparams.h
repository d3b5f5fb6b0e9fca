/*
 * Holds a set of position-loop values fixed at construction and writes them into a native record
 * supplied by the caller. It keeps no reference to that record, so one object can fill several.
 */
#pragma once

#include <cstdint>

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A stage's default PositionLoopParams as a simulated stage states it;
// CopyToStruct writes exactly the fields given here and leaves every other
// byte of the record as the caller set it. Any thread; cannot fail.
class SimulatedPositionLoopParams {
public:
    // Several neighbouring parameters share a type, so swapped arguments compile without
    // complaint; servoCycles and scale, for instance, differ only by position.
    SimulatedPositionLoopParams(
        std::uint16_t accelerationFeedForward,
        std::uint16_t derivative,
        std::uint32_t errorLimit,
        std::uint16_t integral,
        std::uint32_t integralLimit,
        std::uint16_t proportional,
        std::uint16_t velocityFeedForward,
        std::uint16_t servoCycles,
        std::uint16_t scale)
        : accelerationFeedForward_(accelerationFeedForward),
          derivative_(derivative),
          errorLimit_(errorLimit),
          integral_(integral),
          integralLimit_(integralLimit),
          proportional_(proportional),
          velocityFeedForward_(velocityFeedForward),
          servoCycles_(servoCycles),
          scale_(scale) {}
    // Virtual, so a derived stage type can be deleted through a pointer to this class.
    // CopyToStruct is not virtual, so a derived version would not be reached that way.
    virtual ~SimulatedPositionLoopParams() = default;

    // Fields not assigned here keep the caller's contents, so a fresh record should be zeroed
    // before the call.
    void CopyToStruct(ZORV_PositionLoopParams& record) const {
        // The casts take their type from the record, so they follow a change of field type there.
        // They also silence narrowing: 65535 written to a signed 16-bit field would read back as
        // -1.
        record.accelerationFeedForward = static_cast<decltype(record.accelerationFeedForward)>(accelerationFeedForward_);
        record.derivative = static_cast<decltype(record.derivative)>(derivative_);
        record.errorLimit = static_cast<decltype(record.errorLimit)>(errorLimit_);
        record.integral = static_cast<decltype(record.integral)>(integral_);
        record.integralLimit = static_cast<decltype(record.integralLimit)>(integralLimit_);
        record.proportional = static_cast<decltype(record.proportional)>(proportional_);
        record.velocityFeedForward = static_cast<decltype(record.velocityFeedForward)>(velocityFeedForward_);
        record.servoCycles = static_cast<decltype(record.servoCycles)>(servoCycles_);
        record.scale = static_cast<decltype(record.scale)>(scale_);
    }

private:
    // No method here changes these after construction, so repeated copies from one object write
    // the same values.
    std::uint16_t accelerationFeedForward_;
    std::uint16_t derivative_;
    std::uint32_t errorLimit_;
    std::uint16_t integral_;
    std::uint32_t integralLimit_;
    std::uint16_t proportional_;
    std::uint16_t velocityFeedForward_;
    std::uint16_t servoCycles_;
    std::uint16_t scale_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
