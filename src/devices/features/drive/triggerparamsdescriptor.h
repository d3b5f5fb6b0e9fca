#pragma once

#include <cstdint>
#include <vector>

#include "devices/features/framework/parameterfeaturedescriptor.h"

namespace Corvelin::MotionControl::Devices::Features::TriggerParamsDescriptor {

// What the brushless and stepper trigger features share: the one trigger
// byte travels in parameter byte 2 of header-only messages (REQ 0x0501, SET
// 0x0500, a 6-byte reply 0x0502 that must name the device's channel in
// parameter byte 1), under the settings root "trigger"/"Trigger". `settings`
// are the feature's four rows, in key order.
ParameterFeatureDescriptor Make(ZORV_NotificationId notificationId, std::vector<ParameterSetting> settings);

// A response field of the byte (mask `bits`), offered with `values`. A value
// with bits outside the field is refused with 12.
ParameterSetting Response(std::uint16_t key, bool input, std::uint8_t bits, DiscreteValues values);

// The setting's name and display leaves under "input" or "output" ("Input"
// or "Output").
SettingDefinition Leaf(SettingDefinition definition, bool input);

}  // namespace Corvelin::MotionControl::Devices::Features::TriggerParamsDescriptor
