#pragma once

#include <chrono>
#include <memory>

#include "devices/features/piezoinertialmotor/itesselfeedbacksignalparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The feedback signal of one compact channel (sub-message 0x30,
// notification 85). Only the mode is interpreted: with `offersSetting` it is
// the setting feedbackSignal.mode, without it the feature has no setting at
// all (Get, Set, loading and the notification work the same). Bytes 2 to 13
// go back as held; a change there raises 85 alone.
class TesselFeedbackSignalParamsDeviceFeature
    : public SubmessageParameterFeature<ZORV_PZIM_TesselFeedbackSignalParams,
                                        ITesselFeedbackSignalParamsDeviceFeature> {
public:
    TesselFeedbackSignalParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                            std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command,
                                            bool offersSetting);
    ~TesselFeedbackSignalParamsDeviceFeature() override = default;

    ResultCode GetTesselFeedbackSignalParams(ZORV_PZIM_TesselFeedbackSignalParams* params,
                                             std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetTesselFeedbackSignalParams(const ZORV_PZIM_TesselFeedbackSignalParams& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor(bool offersSetting);
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
