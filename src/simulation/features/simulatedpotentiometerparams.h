/*
 * Holds potentiometer deflections and velocities fixed at construction and writes them into a
 * native record supplied by the caller. The object is unchanged by a copy, so it can serve any
 * number of records.
 */
#pragma once

#include <cstdint>

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A stage's default PotentiometerParams as a simulated stage states it;
// CopyToStruct writes exactly the fields given here and leaves every other
// byte of the record as the caller set it. Any thread; cannot fail.
class SimulatedPotentiometerParams {
public:
    // Deflections and velocities alternate, and the velocity after deflection n is numbered n + 1.
    // Swapping neighbours can still compile while cutting the velocity to 16 bits: 70000 would
    // arrive as 4464.
    SimulatedPotentiometerParams(
        std::uint16_t deflection0,
        std::uint32_t velocity1,
        std::uint16_t deflection1,
        std::uint32_t velocity2,
        std::uint16_t deflection2,
        std::uint32_t velocity3,
        std::uint16_t deflection3,
        std::uint32_t velocity4)
        : deflection0_(deflection0),
          velocity1_(velocity1),
          deflection1_(deflection1),
          velocity2_(velocity2),
          deflection2_(deflection2),
          velocity3_(velocity3),
          deflection3_(deflection3),
          velocity4_(velocity4) {}
    // Allows deletion of a derived stage type through a pointer to this class.
    virtual ~SimulatedPotentiometerParams() = default;

    // Values are copied without checks, so nothing here verifies that the deflections or
    // velocities rise from step to step.
    void CopyToStruct(ZORV_PotentiometerParams& record) const {
        // The cast follows the record's own field type, so a narrower field would lose high bits
        // without a warning.
        record.knobDeflection0 = static_cast<decltype(record.knobDeflection0)>(deflection0_);
        record.knobVelocity1 = static_cast<decltype(record.knobVelocity1)>(velocity1_);
        record.knobDeflection1 = static_cast<decltype(record.knobDeflection1)>(deflection1_);
        record.knobVelocity2 = static_cast<decltype(record.knobVelocity2)>(velocity2_);
        record.knobDeflection2 = static_cast<decltype(record.knobDeflection2)>(deflection2_);
        record.knobVelocity3 = static_cast<decltype(record.knobVelocity3)>(velocity3_);
        record.knobDeflection3 = static_cast<decltype(record.knobDeflection3)>(deflection3_);
        record.knobVelocity4 = static_cast<decltype(record.knobVelocity4)>(velocity4_);
    }

private:
    // Deflections run from 0 to 3 and velocities from 1 to 4, so there is no velocity 0 and no
    // deflection 4 to supply.
    std::uint16_t deflection0_;
    std::uint32_t velocity1_;
    std::uint16_t deflection1_;
    std::uint32_t velocity2_;
    std::uint16_t deflection2_;
    std::uint32_t velocity3_;
    std::uint16_t deflection3_;
    std::uint32_t velocity4_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
