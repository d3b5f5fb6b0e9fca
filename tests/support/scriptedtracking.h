#pragma once

#include <cstdint>
#include <memory>

#include "zorv_qv_native_base.h"
#include "support/hardwareinforeply.h"
#include "support/hexbytes.h"
#include "support/scriptedcontroller.h"

namespace Corvelin::MotionControl::Testing {

// The compact optical tracking controller played by a ScriptedController
// (serial 57000001, firmware 2.0.0, two channels). ScriptTracking adds Allow
// steps only, so a test can put Expect steps of its own first. The
// controller answers:
//   - the hardware-information request (0x0005, channel byte 0);
//   - each of the main unit's eleven parameter requests (channel byte 0, no
//     channel word in the reply) with a record every setting accepts; the
//     circle parameters carry TrackingCircleFrequency;
//   - each axis's loop-parameter and loop-mode requests on channel bytes 1
//     and 2 with a reply of that channel (open loop);
//   - status updates start and stop and disconnect by taking them without
//     an answer.
// With `answerCircle` false the circle-parameter request is taken but never
// answered.
HardwareInfoFields TrackingFields();
void ScriptTracking(ScriptedController& controller, bool answerCircle = true);

// The record discovery reads from the hardware reply of TrackingFields().
std::shared_ptr<ZORV_HardwareInfo> TrackingHardwareInfo();

// The circle frequency the scripted circle-parameter reply carries, within
// the setting's range (80 to 400 Hz).
inline constexpr std::uint16_t TrackingCircleFrequency = 200;

// A header-only packet from the controller at `source`: the id, both
// parameter bytes, addressed to the host.
Bytes TrackingHeaderReply(std::uint16_t id, std::uint8_t param1, std::uint8_t param2, std::uint8_t source);

}  // namespace Corvelin::MotionControl::Testing
