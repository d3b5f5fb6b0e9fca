#pragma once

#include <cstdint>

#include "support/scriptedproduct.h"

namespace Corvelin::MotionControl::Testing {

// The two compact stepper controllers as scripted product tables
// (scriptedproduct.h): the second generation (serial 26000001, firmware
// 2.0.8, hardware version 4) and the first (26000002, firmware 1.0.16,
// hardware version 3). Each reports `stageId` in record bytes 80 (low) and
// 81 (high); 64 is "DUNVA". The thirteen parameter requests of the connect
// are answered in the device's order; the panel lock is a header value.
ScriptedProductTable GantrBTable(std::uint16_t stageId = 64);
ScriptedProductTable GantrATable(std::uint16_t stageId = 64);

}  // namespace Corvelin::MotionControl::Testing
