/*
 * Derives one factor from the counts per unit and writes it to all three scale fields: 7200 counts
 * give 7200 on a linear axis and 20 on a rotary one.
 */
#include "devices/features/stage/piezoinertialmotormotionscalefactorprovider.h"

namespace Corvelin::MotionControl::Devices::Features {

void PiezoInertialMotorMotionScaleFactorProvider::SetScaling(ZORV_ConnectedProductInfo& info,
                                                             std::uint32_t countsPerUnit, double /*gearboxRatio*/,
                                                             bool rotary) const {
    // Held as a double so the rotary division keeps its fraction: 100 counts give about 0.278, not
    // 0.
    double distance = countsPerUnit;
    if (countsPerUnit != 0 && rotary) {
        distance /= DegreesPerRevolution;
    }
    info.distanceScaleFactor = distance;
    info.velocityScaleFactor = distance;
    info.accelerationScaleFactor = distance;
}

}  // namespace Corvelin::MotionControl::Devices::Features
