/*
 * Works out how many device units make one physical unit of distance, velocity and acceleration.
 * Distance must come first, because the other two are multiples of it.
 */
#include "devices/features/stage/brushlessmotionscalefactorprovider.h"

#include <cmath>

namespace Corvelin::MotionControl::Devices::Features {

void BrushlessMotionScaleFactorProvider::SetScaling(ZORV_ConnectedProductInfo& info, std::uint32_t countsPerUnit,
                                                    double gearboxRatio, bool rotary) const {
    constexpr long double Scale = 65536.0L;
    info.distanceScaleFactor = static_cast<double>(static_cast<long double>(countsPerUnit) * gearboxRatio);
    // Turns counts per revolution into counts per degree: 36000 counts at ratio 1 give 100, hence
    // a velocity factor of 100 × 0.0001024 × 65536 = 671.08864.
    if (rotary) {
        info.distanceScaleFactor = static_cast<double>(static_cast<long double>(info.distanceScaleFactor) /
                                                       DegreesPerRevolution);
    }
    const long double distance = info.distanceScaleFactor;
    info.velocityScaleFactor = static_cast<double>(distance * CycleTime * Scale);
    const double cycleSquared = std::pow(CycleTime, static_cast<double>(AccelerationExponent));
    info.accelerationScaleFactor = static_cast<double>(distance * cycleSquared * Scale * gearboxRatio);
}

}  // namespace Corvelin::MotionControl::Devices::Features
