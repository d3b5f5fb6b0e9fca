#pragma once

#include <cstdint>
#include <string>

#include "support/hexbytes.h"
#include "support/scriptedproduct.h"
#include "support/scriptedstepper.h"  // StepperStatusPush

namespace Corvelin::MotionControl::Testing {

// The integrated linear stage as a scripted product table (no simulated
// twin needed): serial 45000001 with model "AMBRELF" on hardware version 4
// (firmware 1.0.3) unless given, answering its nine parameter requests in
// the order it loads them (buttons first, velocity last).
ScriptedProductTable AmbrelTable(const std::string& model = "AMBRELF", std::uint16_t hardwareVersion = 4,
                                 std::uint32_t serialNumber = 45000001);

}  // namespace Corvelin::MotionControl::Testing
