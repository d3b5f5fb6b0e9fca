#pragma once

#include <chrono>
#include <memory>

#include "devices/features/piezoinertialmotor/itesseltriggerparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The trigger-output pulse train of one compact channel (sub-message 0x19,
// notification 82) with eight settings io.triggerOuput.* (spelled so: the
// names applications use). The pulse width (key 7) lies before the number
// of cycles (key 6); the reserved bytes go back as held.
class TesselTriggerParamsDeviceFeature : public SubmessageParameterFeature<ZORV_PZIM_TesselTriggerParams, ITesselTriggerParamsDeviceFeature> {
public:
    TesselTriggerParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
          std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~TesselTriggerParamsDeviceFeature() override = default;

    ResultCode GetTesselTriggerParams(ZORV_PZIM_TesselTriggerParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetTesselTriggerParams(const ZORV_PZIM_TesselTriggerParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
