#pragma once

#include <chrono>
#include <memory>
#include <span>

#include "devices/features/drive/iprofilemodeparamsdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and writes a motor channel's move profile ("move.jerk",
// "move.profile"; notification 41). Products without the S-curve profile
// build it with `sCurveAllowed` false: the profile setting then offers only
// 0, 1 and 3, and a record with profile 2 is refused with 12 before it is
// sent, whether it comes from Set, a single setting or a batch. A reply with
// profile 2 is still cached.
class ProfileModeParamsDeviceFeature
    : public ParameterFeature<ZORV_ProfileModeParams, IProfileModeParamsDeviceFeature> {
public:
    ProfileModeParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                   std::shared_ptr<Protocol::Qel::IStandardQelCommand> command, bool sCurveAllowed);

    ResultCode GetProfileModeParams(ZORV_ProfileModeParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetProfileModeParams(const ZORV_ProfileModeParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor(bool sCurveAllowed);

protected:
    ResultCode CheckBeforeSend(ParamsIndex index, std::span<const std::byte> record) override;

private:
    const bool sCurveAllowed_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
