#pragma once

#include <cstdint>

#include "devices/features/stage/imotionscalefactorprovider.h"

namespace Corvelin::MotionControl::Devices::Features {

// Brushless drives count velocity per 102.4 µs cycle scaled by 65536, and
// acceleration per cycle squared: distance = counts × ratio (÷ 360 on rotary
// axes), velocity = distance × T × 65536, acceleration = distance × T² ×
// 65536 × ratio, where the gearbox ratio enters the acceleration a second
// time as the drives expect.
class BrushlessMotionScaleFactorProvider : public IMotionScaleFactorProvider {
public:
    void SetScaling(ZORV_ConnectedProductInfo& info, std::uint32_t countsPerUnit, double gearboxRatio,
                    bool rotary) const override;

    static constexpr std::uint16_t DegreesPerRevolution = 360;
    static constexpr std::uint16_t AccelerationExponent = 2;
    static constexpr double CycleTime = 0.0001024;  // seconds
};

}  // namespace Corvelin::MotionControl::Devices::Features
