#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/motion/ipositioncounterdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and sets the position counter of a motor channel (notification 38).
// The value is the whole record, so the engine's cache guards it: a reader
// never sees the counter present without its value. No settings; products
// do not register it as a loader, since the counter is read only on demand.
class PositionCounterDeviceFeature : public ParameterFeature<std::int32_t, IPositionCounterDeviceFeature> {
public:
    PositionCounterDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                 std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetPositionCounter(std::int32_t* value, std::chrono::milliseconds wait) override {
        return GetParams(value, wait);
    }
    ResultCode SetPositionCounter(const std::int32_t& value) override { return SetParams(value); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
