#pragma once

#include <chrono>
#include <memory>

#include "devices/features/piezoinertialmotor/iexternaltriggerparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The values the external trigger modes of one channel use (sub-message
// 0x3C), as ten integer settings: six triggeredMove distances and positions
// (-10000000 to 10000000), analogIn and analogOut gain (0 to 32768) and
// offset (-10000 to 10000). The gains are floats in the record: a setting
// reads one truncated toward zero (NaN as 0, saturating beyond the 64-bit
// range) and writes the nearest float; a gain counts as changed when it
// compares unequal as a float, so a NaN gain is updated on every change of
// the record. Only writes through the settings are held to the ranges.
class ExternalTriggerParamsDeviceFeature
    : public SubmessageParameterFeature<ZORV_PZIM_ExternalTriggerParams, IExternalTriggerParamsDeviceFeature> {
public:
    ExternalTriggerParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                       std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~ExternalTriggerParamsDeviceFeature() override = default;

    ResultCode GetExternalTriggerParams(ZORV_PZIM_ExternalTriggerParams* params,
                                        std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetExternalTriggerParams(const ZORV_PZIM_ExternalTriggerParams& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
