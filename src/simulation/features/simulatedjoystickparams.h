#pragma once

#include <cstdint>

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A stage's default JoystickParams as a simulated stage states it;
// CopyToStruct writes exactly the fields given here and leaves every other
// byte of the record as the caller set it. Any thread; cannot fail.
class SimulatedJoystickParams {
public:
    SimulatedJoystickParams(
        ZORV_JoystickDirectionSense directionSense,
        std::uint32_t highGearAcceleration,
        std::uint32_t highGearMaxVelocity,
        std::uint32_t lowGearAcceleration,
        std::int32_t lowGearMaxVelocity)
        : directionSense_(directionSense),
          highGearAcceleration_(highGearAcceleration),
          highGearMaxVelocity_(highGearMaxVelocity),
          lowGearAcceleration_(lowGearAcceleration),
          lowGearMaxVelocity_(lowGearMaxVelocity) {}
    virtual ~SimulatedJoystickParams() = default;

    void CopyToStruct(ZORV_JoystickParams& record) const {
        record.directionSense = static_cast<decltype(record.directionSense)>(directionSense_);
        record.highGearAcceleration = static_cast<decltype(record.highGearAcceleration)>(highGearAcceleration_);
        record.highGearMaxVelocity = static_cast<decltype(record.highGearMaxVelocity)>(highGearMaxVelocity_);
        record.lowGearAcceleration = static_cast<decltype(record.lowGearAcceleration)>(lowGearAcceleration_);
        record.lowGearMaxVelocity = static_cast<decltype(record.lowGearMaxVelocity)>(lowGearMaxVelocity_);
    }

private:
    ZORV_JoystickDirectionSense directionSense_;
    std::uint32_t highGearAcceleration_;
    std::uint32_t highGearMaxVelocity_;
    std::uint32_t lowGearAcceleration_;
    std::int32_t lowGearMaxVelocity_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
