#pragma once

#include <chrono>
#include <memory>

#include "zorv_qv_native_piezo.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/piezo/ioutputwaveformparamsgetterdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Reads back a piezo channel's waveform output parameters (notification
// OutputWaveformParamsChanged, 31): a parameter feature with no settings,
// which never writes. A product loads it on connection but lists it among
// no settings providers; OutputWaveformSetterDeviceFeature writes the same
// record without touching this cache.
class OutputWaveformParamsGetterDeviceFeature
    : public ParameterFeature<ZORV_PZ_OutputWaveformParams, IOutputWaveformParamsGetterDeviceFeature> {
public:
    OutputWaveformParamsGetterDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                            std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetOutputWaveformParams(ZORV_PZ_OutputWaveformParams* params,
                                       std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
