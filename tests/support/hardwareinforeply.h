#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "support/hexbytes.h"
#include "support/scriptedcontroller.h"

namespace Corvelin::MotionControl::Testing {

// What a controller tells about itself in its hardware information.
struct HardwareInfoFields {
    std::uint32_t serialNumber = 0;
    // Up to eight characters; eight leave no terminator.
    std::string model = "TST001";
    std::uint16_t hardwareVersion = 1;
    std::uint8_t firmwareMajor = 1;
    std::uint16_t channels = 1;
    std::uint8_t firmwareInterim = 0;
    std::uint8_t firmwareMinor = 0;
    // The 12 product-specific bytes (record bytes 66 to 77).
    std::array<std::uint8_t, 12> deviceDependentData{};
    // Record bytes 80 and 81 (where the compact stepper controllers report
    // their stage id).
    std::uint16_t modificationState = 0;
};

// The 90-byte HCMSG_HW_GET_INFO packet (0x0006) a controller at `source`
// sends to the host.
Bytes HardwareInfoReply(std::uint8_t source, const HardwareInfoFields& fields);

// The six-byte header-only request the host sends to `destination`:
// "<id lo> <id hi> 00 00 <destination> 01".
Bytes HeaderRequest(std::uint16_t messageId, std::uint8_t destination);

// Scripts `controller` to answer every hardware-information request with
// `fields` and to take the disconnect message, as a controller meeting the
// discovery probe does.
void AnswerTheProbe(ScriptedController& controller, const HardwareInfoFields& fields);

}  // namespace Corvelin::MotionControl::Testing
