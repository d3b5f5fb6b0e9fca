#pragma once

#include <chrono>
#include <memory>

#include "zorv_qv_native_motion.h"
#include "devices/features/motion/ihomeparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The home parameters of one inertial channel (sub-message 0x0F), read
// only, behind the motion features' home interface: Get requests and
// caches the record (notification 11 on a change); Set answers 1 and sends
// nothing, connected or not. No settings.
class HomeParamsDeviceFeature : public SubmessageParameterFeature<ZORV_HomeParams, IHomeParamsDeviceFeature> {
public:
    HomeParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                            std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~HomeParamsDeviceFeature() override = default;

    ResultCode GetHomeParams(ZORV_HomeParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    // The controller takes no home parameters over this block.
    ResultCode SetHomeParams(const ZORV_HomeParams&) override { return ResultCode::FunctionNotSupported; }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
