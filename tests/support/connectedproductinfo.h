#pragma once

#include <cstring>

#include "zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Testing {

// A linear stage record in millimetres with the given name (at most 79
// characters kept) and values; every other byte 0.
inline ZORV_ConnectedProductInfo MakeConnectedProductInfo(const char* name, double distanceFactor,
                                                          double velocityFactor, double accelerationFactor,
                                                          double maxPosition = 25) {
    ZORV_ConnectedProductInfo info{};
    std::strncpy(info.name, name, sizeof(info.name) - 1);
    info.axisType = ZORV_ConnectedProductAxisType_Single;
    info.movementType = ZORV_ConnectedProductMovementType_Linear;
    info.unitType = 1;
    info.distanceScaleFactor = distanceFactor;
    info.velocityScaleFactor = velocityFactor;
    info.accelerationScaleFactor = accelerationFactor;
    info.maxPosition = maxPosition;
    return info;
}

}  // namespace Corvelin::MotionControl::Testing
