#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/io/iencodercounterdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// A stepper channel's encoder counter: a signed 32-bit value behind the
// channel word, without settings (notification 8 when it changes). A
// reply's channel word is not checked. Product groups do not load it when
// a device opens; LoadParams serves explicit calls.
class EncoderCounterDeviceFeature : public ParameterFeature<std::int32_t, IEncoderCounterDeviceFeature> {
public:
    EncoderCounterDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetEncoderCounter(std::int32_t* counter, std::chrono::milliseconds wait) override {
        return GetParams(counter, wait);
    }
    ResultCode SetEncoderCounter(const std::int32_t& counter) override { return SetParams(counter); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
