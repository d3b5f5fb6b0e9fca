#pragma once

#include <chrono>
#include <memory>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/solenoid/isolenoidstatedevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Switches the solenoid output on or off and keeps its last state
// (notification 94 on change). No settings; loaded on connect.
//
// A header value: REQ (channel, 0), SET (channel, state) without a reply, and a
// 6-byte reply whose second parameter byte is cached whatever channel its
// first names. The one-byte cache is the engine's, guarded by its lock.
class SolenoidStateDeviceFeature : public ParameterFeature<ZORV_SolenoidState, ISolenoidStateDeviceFeature> {
public:
    SolenoidStateDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                               std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetSolenoidState(ZORV_SolenoidState* state, std::chrono::milliseconds wait) override {
        return GetParams(state, wait);
    }
    ResultCode SetSolenoidState(const ZORV_SolenoidState& state) override { return SetParams(state); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
