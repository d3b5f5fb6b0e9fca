/*
 * Gives typed access to one record type, ZORV_JoystickParams: the get and set calls forward to
 * GetParams and SetParams of the generic parameter feature, and a static descriptor supplies its
 * table of messages and settings.
 */
#pragma once

#include <chrono>
#include <memory>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/io/ijoystickparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// A channel's joystick parameters (settings "joystick.*", notification 16).
class JoystickParamsDeviceFeature : public ParameterFeature<ZORV_JoystickParams, IJoystickParamsDeviceFeature> {
public:
    JoystickParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetJoystickParams(ZORV_JoystickParams* params, std::chrono::milliseconds wait) override { return GetParams(params, wait); }
    ResultCode SetJoystickParams(const ZORV_JoystickParams& params) override { return SetParams(params); }

    // Static, so the table can be had without a feature object.
    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
