/*
 * Gives access to a product's stage-identification feature through one virtual getter; callers
 * must test the result for null before using it.
 */
#pragma once

#include "devices/features/stage/iautosetconnectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetAutoSetConnectedProductDeviceFeature {
public:
    virtual ~IGetAutoSetConnectedProductDeviceFeature() = default;

    // The product's stage-identification feature, or null.
    virtual IAutoSetConnectedProductDeviceFeature* GetAutoSetConnectedProductDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
