#pragma once

#include <chrono>
#include <memory>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/io/itesselmmiparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and writes the panel of a compact single-channel controller: the
// joystick settings under "joystick." and the display settings under
// "display." (no common root; notification 19). The three flags decide which
// settings exist; the record always travels whole.
class TesselMmiParamsDeviceFeature
    : public ParameterFeature<ZORV_TesselMmiParams, ITesselMmiParamsDeviceFeature> {
public:
    TesselMmiParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion, bool hasSensitivity,
                                 bool hasPresetPosition3, bool hasJoystickSettings,
                                 std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetTesselMmiParams(ZORV_TesselMmiParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetTesselMmiParams(const ZORV_TesselMmiParams& params) override { return SetParams(params); }

    // Keys 0 to 5 only with the joystick settings, 6 to 8 always, 9 with the
    // third preset position, 10 with the sensitivity.
    static ParameterFeatureDescriptor Descriptor(bool hasSensitivity, bool hasPresetPosition3,
                                                 bool hasJoystickSettings);
};

}  // namespace Corvelin::MotionControl::Devices::Features
