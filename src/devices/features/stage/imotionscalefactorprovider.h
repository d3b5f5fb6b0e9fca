#pragma once

#include <cstdint>

#include "zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Devices::Features {

// Turns a stage's encoder counts per unit into the three scale factors of a
// connected-product record, the way the channel's drive counts velocity and
// acceleration. Owned by the product's feature group, which outlives the
// stage axis feature that calls it; called on the building thread, it
// holds no state and never blocks.
class IMotionScaleFactorProvider {
public:
    virtual ~IMotionScaleFactorProvider() = default;

    // Writes the distance, velocity and acceleration factors of `info`.
    // `countsPerUnit` is per millimetre, or per revolution when `rotary`
    // (the factors are then per degree).
    virtual void SetScaling(ZORV_ConnectedProductInfo& info, std::uint32_t countsPerUnit, double gearboxRatio,
                            bool rotary) const = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
