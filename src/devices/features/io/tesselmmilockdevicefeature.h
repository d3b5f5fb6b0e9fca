#pragma once

#include <chrono>
#include <memory>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/io/itesselmmilockdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Whether a compact controller's panel controls are locked: one byte in the
// second parameter byte of header-only messages (setting
// "deviceControls.lock", notification 18). A reply's channel byte is not
// compared.
class TesselMmiLockDeviceFeature : public ParameterFeature<ZORV_TesselMmiLockState, ITesselMmiLockDeviceFeature> {
public:
    TesselMmiLockDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                               std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetTesselMmiLockState(ZORV_TesselMmiLockState* state, std::chrono::milliseconds wait) override {
        return GetParams(state, wait);
    }
    ResultCode SetTesselMmiLockState(const ZORV_TesselMmiLockState& state) override { return SetParams(state); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
