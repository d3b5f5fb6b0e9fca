#pragma once

#include <cstdint>

#include "devices/features/stage/imotionscalefactorprovider.h"

namespace Corvelin::MotionControl::Devices::Features {

// Inertial piezo motors count steps for distance, velocity and acceleration
// alike: all three factors are the counts per unit (÷ 360 on rotary axes),
// and 0 counts give three zero factors. The gearbox ratio plays no part.
class PiezoInertialMotorMotionScaleFactorProvider : public IMotionScaleFactorProvider {
public:
    void SetScaling(ZORV_ConnectedProductInfo& info, std::uint32_t countsPerUnit, double gearboxRatio,
                    bool rotary) const override;

    static constexpr std::uint16_t DegreesPerRevolution = 360;
};

}  // namespace Corvelin::MotionControl::Devices::Features
