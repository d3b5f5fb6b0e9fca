#pragma once

#include <chrono>
#include <memory>

#include "devices/features/motion/idcpidparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The closed-loop PID parameters of one compact channel (sub-message 0x36,
// notification 90), as the general DC PID parameters, which this channel can
// only write: a read answers 1 (FunctionNotSupported) whatever its
// arguments, sending nothing and copying nothing. Replies and sets still fill
// the cache and raise 90 when it changes. No settings; its product does not
// register it as a parameter loader.
class TesselPidParamsDeviceFeature : public SubmessageParameterFeature<ZORV_DcPidParams, IDcPidParamsDeviceFeature> {
public:
    TesselPidParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                 std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~TesselPidParamsDeviceFeature() override = default;

    ResultCode GetDcPidParams(ZORV_DcPidParams*, std::chrono::milliseconds) override {
        return ResultCode::FunctionNotSupported;
    }
    ResultCode SetDcPidParams(const ZORV_DcPidParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
