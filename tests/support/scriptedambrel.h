#pragma once

#include <cstdint>
#include <string>

#include "support/hexbytes.h"
#include "support/scriptedproduct.h"

namespace Corvelin::MotionControl::Testing {

// The integrated linear stage as a scripted product table (no simulated
// twin needed): serial 45000001 with model "AMBRELF" on hardware version 4
// (firmware 1.0.3) unless given, answering its nine parameter requests in
// the order it loads them (buttons first, velocity last).
ScriptedProductTable AmbrelTable(const std::string& model = "AMBRELF", std::uint16_t hardwareVersion = 4,
                                 std::uint32_t serialNumber = 45000001);

// An unsolicited stepper status update (0x0481) of channel 1 from `source`:
// position, encoder count, status bits.
Bytes StepperStatusPush(std::uint8_t source, std::int32_t position, std::int32_t encoderCount,
                        std::uint32_t statusBits);

}  // namespace Corvelin::MotionControl::Testing
