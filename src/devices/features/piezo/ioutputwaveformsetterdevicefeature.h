#pragma once

#include "zorv_qv_native_piezo.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Loads a piezo channel's waveform lookup table one sample at a time, writes
// the waveform's output parameters, and starts and stops the output.
//
// Called on application threads; each call sends one message and returns
// without waiting for the controller, and keeps nothing. Every call gives 19
// before the device has bound the feature's command, else the send's result
// (5 without a remote address or channel). Nothing is counted or ordered:
// each call stands alone.
class IOutputWaveformSetterDeviceFeature {
public:
    virtual ~IOutputWaveformSetterDeviceFeature() = default;

    virtual ResultCode SetOutputWaveformLookupTableSample(const ZORV_PZ_OutputWaveformLookupTableSample& sample) = 0;
    // The parameters are not cached: IOutputWaveformParamsGetterDeviceFeature
    // reads what the controller reports.
    virtual ResultCode SetOutputWaveformParams(const ZORV_PZ_OutputWaveformParams& params) = 0;
    virtual ResultCode StartOutputWaveform() = 0;
    virtual ResultCode StopOutputWaveform() = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetOutputWaveformSetterDeviceFeature = IGetFeature<IOutputWaveformSetterDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
