#pragma once

#include <cstdint>
#include <memory>

#include "zorv_qv_native_base.h"
#include "support/hexbytes.h"
#include "support/scriptedcontroller.h"

namespace Corvelin::MotionControl::Testing {

// A compact solenoid controller (device type 25, firmware 1.0.6) played by a
// ScriptedController. ScriptSolenoid adds Allow steps only, so a test can put
// Expect steps of its own first. The controller answers:
//   - the hardware-information request (0x0005, with or without channel);
//   - the six parameter requests of the connect (AV modes, I/O triggers,
//     panel, cycle, operating mode, state), each with a reply of channel 1
//     (records zero except: cycle on time 1000, operating mode 1, state 2);
//   - the interlock-mode request with mode 1;
//   - status updates start and stop and the disconnect by taking them
//     without an answer.
void ScriptSolenoid(ScriptedController& controller);

// The record discovery reads from that controller's reply.
std::shared_ptr<ZORV_HardwareInfo> SolenoidHardwareInfo();

}  // namespace Corvelin::MotionControl::Testing
