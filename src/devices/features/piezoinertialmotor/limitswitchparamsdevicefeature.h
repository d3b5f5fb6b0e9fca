#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>

#include "devices/features/piezoinertialmotor/ilimitswitchparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The hard-limit switch modes of one inertial motor channel (sub-message
// 0x0B, notification 23). A record whose first or second mode is 6 or 128
// is refused (12, nothing sent). No settings; no product builds it yet.
class LimitSwitchParamsDeviceFeature
    : public SubmessageParameterFeature<ZORV_PZIM_LimitSwitchParams, ILimitSwitchParamsDeviceFeature> {
public:
    LimitSwitchParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                   std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~LimitSwitchParamsDeviceFeature() override = default;

    ResultCode GetLimitSwitchParams(ZORV_PZIM_LimitSwitchParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetLimitSwitchParams(const ZORV_PZIM_LimitSwitchParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();

protected:
    ResultCode CheckBeforeSend(ParamsIndex index, std::span<const std::byte> record) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
