/*
 * Keeps one stage's default panel settings and copies them into a native record when asked. Values
 * enter through the constructor only and are passed on without range checks. The caller supplies
 * the record and should initialise it first, since bytes outside the copied fields keep their old
 * content.
 */
#pragma once

#include <cstdint>

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A stage's default TesselMmiParams as a simulated stage states it;
// CopyToStruct writes exactly the fields given here and leaves every other
// byte of the record as the caller set it. Any thread; cannot fail.
class SimulatedTesselMmiParams {
public:
    // The third preset position comes after the display values, not beside the first two.
    // Neighbours such as the three display values share a type, so a swapped pair compiles without
    // complaint and ends up in the wrong fields.
    SimulatedTesselMmiParams(
        ZORV_TesselMmiJoystickMode joystickMode,
        std::uint32_t joystickMaxVelocity,
        std::uint32_t joystickAcceleration,
        ZORV_TesselMmiJoystickDirectionSense joystickDirectionSense,
        std::int32_t presetPosition1,
        std::int32_t presetPosition2,
        std::uint16_t displayBrightness,
        std::uint16_t displayTimeout,
        std::uint16_t displayDimLevel,
        std::int32_t presetPosition3,
        std::uint16_t joystickSensitivity)
        : joystickMode_(joystickMode),
          joystickMaxVelocity_(joystickMaxVelocity),
          joystickAcceleration_(joystickAcceleration),
          joystickDirectionSense_(joystickDirectionSense),
          presetPosition1_(presetPosition1),
          presetPosition2_(presetPosition2),
          displayBrightness_(displayBrightness),
          displayTimeout_(displayTimeout),
          displayDimLevel_(displayDimLevel),
          presetPosition3_(presetPosition3),
          joystickSensitivity_(joystickSensitivity) {}
    // Virtual so that a derived set of defaults can be deleted through a base pointer;
    // CopyToStruct itself is not virtual, so derived classes supply their values through the
    // constructor.
    virtual ~SimulatedTesselMmiParams() = default;

    void CopyToStruct(ZORV_TesselMmiParams& record) const {
        // Each cast takes its target type from the record's own field, so the copy follows a
        // change of type there without edits. The cast also hides narrowing: were a 32-bit value
        // copied to a 16-bit unsigned field, 70000 would arrive as 4464.
        record.joystickMode = static_cast<decltype(record.joystickMode)>(joystickMode_);
        record.joystickMaxVelocity = static_cast<decltype(record.joystickMaxVelocity)>(joystickMaxVelocity_);
        record.joystickAcceleration = static_cast<decltype(record.joystickAcceleration)>(joystickAcceleration_);
        record.joystickDirectionSense = static_cast<decltype(record.joystickDirectionSense)>(joystickDirectionSense_);
        record.presetPosition1 = static_cast<decltype(record.presetPosition1)>(presetPosition1_);
        record.presetPosition2 = static_cast<decltype(record.presetPosition2)>(presetPosition2_);
        record.displayBrightness = static_cast<decltype(record.displayBrightness)>(displayBrightness_);
        record.displayTimeout = static_cast<decltype(record.displayTimeout)>(displayTimeout_);
        record.displayDimLevel = static_cast<decltype(record.displayDimLevel)>(displayDimLevel_);
        record.presetPosition3 = static_cast<decltype(record.presetPosition3)>(presetPosition3_);
        record.joystickSensitivity = static_cast<decltype(record.joystickSensitivity)>(joystickSensitivity_);
    }

private:
    // A new setting needs a member, a constructor parameter and a line in CopyToStruct; without
    // that line the record's field silently keeps the caller's value.
    ZORV_TesselMmiJoystickMode joystickMode_;
    std::uint32_t joystickMaxVelocity_;
    std::uint32_t joystickAcceleration_;
    ZORV_TesselMmiJoystickDirectionSense joystickDirectionSense_;
    std::int32_t presetPosition1_;
    std::int32_t presetPosition2_;
    std::uint16_t displayBrightness_;
    std::uint16_t displayTimeout_;
    std::uint16_t displayDimLevel_;
    std::int32_t presetPosition3_;
    std::uint16_t joystickSensitivity_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
