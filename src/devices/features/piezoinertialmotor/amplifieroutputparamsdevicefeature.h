/*
 * Declares the feature for one channel's amplifier output. Typed get and set calls go straight to
 * the base template, while the settings route is described by the static Descriptor, and both
 * address the same record type.
 */
#pragma once

#include <chrono>
#include <memory>

#include "devices/features/piezoinertialmotor/iamplifieroutputparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The amplifier output of one channel (sub-message 0x45), with the settings
// amplifierOutput.mode (unbounded; its low 16 bits are written) and
// amplifierOutput.forwardAmplifierLevel and .reverseAmplifierLevel (10 to
// 100).
class AmplifierOutputParamsDeviceFeature
    : public SubmessageParameterFeature<ZORV_PZIM_AmplifierOutputParams,
                                        IAmplifierOutputParamsDeviceFeature> {
public:
    AmplifierOutputParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                       std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~AmplifierOutputParamsDeviceFeature() override = default;

    // Adds nothing to GetParams except the name the interface asks for.
    ResultCode GetAmplifierOutputParams(ZORV_PZIM_AmplifierOutputParams* params,
                                        std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    // The mode and both levels travel together, so a caller who wants to change one level must
    // supply the other two fields as well.
    ResultCode SetAmplifierOutputParams(const ZORV_PZIM_AmplifierOutputParams& params) override {
        return SetParams(params);
    }

    // Static because the table depends on no instance and is needed while the base is being
    // constructed.
    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
