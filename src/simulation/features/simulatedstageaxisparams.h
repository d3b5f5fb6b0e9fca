/*
 * Holds one stage's axis values, given once to the constructor, and writes them into a native
 * record on demand. The class has no setters, so repeated copies write the same values. The caller
 * owns the record and should initialise it first, because the copy does not touch every byte.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A stage's axis description as a simulated stage states it; CopyToStruct
// writes the listed fields (bytes 50-51 and 64-71 stay as the caller set
// them) and the part number's characters without a terminator, cut to the
// 16-byte field. Any thread; cannot fail.
class SimulatedStageAxisParams {
public:
    // Values are taken as given, with no check that the minimum lies below the maximum. Several
    // neighbours share a type, such as the two accelerations and the three scales, so swapped
    // arguments still compile.
    SimulatedStageAxisParams(ZORV_StageAxisId axisId, std::uint32_t countsPerUnit, std::uint16_t gearboxRatio,
                             std::uint32_t maxAcceleration, std::uint32_t maxDeceleration, std::int32_t maxPosition,
                             std::uint32_t maxVelocity, std::int32_t minPosition, std::string partNumber,
                             std::uint32_t serialNumber, ZORV_StageProductId productId, float positionScale,
                             float velocityScale, float accelerationScale)
        : axisId_(axisId),
          countsPerUnit_(countsPerUnit),
          gearboxRatio_(gearboxRatio),
          maxAcceleration_(maxAcceleration),
          maxDeceleration_(maxDeceleration),
          maxPosition_(maxPosition),
          maxVelocity_(maxVelocity),
          minPosition_(minPosition),
          partNumber_(std::move(partNumber)),
          serialNumber_(serialNumber),
          productId_(productId),
          positionScale_(positionScale),
          velocityScale_(velocityScale),
          accelerationScale_(accelerationScale) {}
    // Declaring the destructor suppresses the implicit move operations, so moving such an object
    // copies it, string included.
    virtual ~SimulatedStageAxisParams() = default;

    void CopyToStruct(ZORV_StageAxisParams& record) const {
        record.stageProductId = productId_;
        record.stageAxisId = axisId_;
        // The smaller size wins: 20 characters are cut to 16, while 5 characters write 5 bytes and
        // leave the other 11 as they were. A reader must therefore bound the field by its size,
        // not look for a terminator.
        std::memcpy(record.partNumber, partNumber_.data(), std::min(partNumber_.size(), sizeof(record.partNumber)));
        record.serialNumber = serialNumber_;
        record.countsPerUnit = countsPerUnit_;
        record.minPosition = minPosition_;
        record.maxPosition = maxPosition_;
        record.maxAcceleration = maxAcceleration_;
        record.maxDeceleration = maxDeceleration_;
        record.maxVelocity = maxVelocity_;
        record.gearboxRatio = gearboxRatio_;
        // The position scale goes to the field the record calls distance.
        record.distanceScaleFactor = positionScale_;
        record.velocityScaleFactor = velocityScale_;
        record.accelerationScaleFactor = accelerationScale_;
    }

private:
    ZORV_StageAxisId axisId_;
    std::uint32_t countsPerUnit_;
    std::uint16_t gearboxRatio_;
    std::uint32_t maxAcceleration_;
    std::uint32_t maxDeceleration_;
    std::int32_t maxPosition_;
    std::uint32_t maxVelocity_;
    std::int32_t minPosition_;
    std::string partNumber_;
    std::uint32_t serialNumber_;
    ZORV_StageProductId productId_;
    float positionScale_;
    float velocityScale_;
    float accelerationScale_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
