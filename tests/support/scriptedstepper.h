#pragma once

#include <cstdint>
#include <memory>

#include "zorv_qv_native_base.h"
#include "support/hexbytes.h"
#include "support/scriptedproduct.h"

namespace Corvelin::MotionControl::Testing {

// A benchtop stepper channel (a rack bay or a single-channel controller,
// either board generation) as a row of the scripted product
// (scriptedproduct.h): its hardware information and the parameter requests
// of its connect, in the order the device sends them: bow index, general
// move, home, jog, joystick (bays only), stepper loop, limit switches,
// absolute move, relative move, power, trigger (a header value), velocity.
// The controller also takes the no-flash-programming message, the
// yes-flash-programming message that follows every stepper status, and the
// stepper status request, which it answers with a status at 0.
struct StepperChannelScript {
    std::uint32_t serialNumber = 40000001;
    std::uint16_t hardwareVersion = 3;
    std::uint8_t firmwareMajor = 3;
    std::uint8_t firmwareInterim = 1;
    std::uint8_t firmwareMinor = 5;
    bool joystick = false;
};

ScriptedProductTable StepperChannelTable(const StepperChannelScript& script);

// Scripts `controller` (at its own address) as `script` says.
void ScriptStepperChannel(ScriptedController& controller, const StepperChannelScript& script);

// The stepper rack's main unit at its controller's address (0x11): its
// hardware information (serial `serialNumber`, channel count `channels`),
// bay n answered as occupied, and the disconnect and bay identification
// taken without an answer.
void ScriptStepperRack(ScriptedController& controller, std::uint32_t serialNumber, std::uint16_t channels);

// An unsolicited stepper status (0x0481) of channel 1 from `source`:
// position, encoder count, status bits.
Bytes StepperStatusPush(std::uint8_t source, std::int32_t position, std::int32_t encoderCount,
                        std::uint32_t statusBits);

}  // namespace Corvelin::MotionControl::Testing
