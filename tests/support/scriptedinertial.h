#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "zorv_qv_native_base.h"
#include "support/hardwareinforeply.h"
#include "support/hexbytes.h"
#include "support/scriptedcontroller.h"

namespace Corvelin::MotionControl::Testing {

// The compact inertial motor controllers played by a ScriptedController:
// the single-channel one (serial 74000001, firmware 1.0.2) and the
// four-channel one (97000001, firmware 1.0.7). ScriptInertial adds Allow
// steps only, so a test can put Expect steps of its own first. The
// controller answers:
//   - the hardware-information request (0x0005, channel byte 0 or 1);
//   - every block request (0x08C1) of the blocks the two products load
//     (conversion factors, drive operations, channel enable, feedback
//     signal, I/O trigger, jog, panel, trigger, absolute and relative move)
//     on channel bits 1, 2, 4 and 8, with a reply of that channel whose
//     record every setting accepts (each at its first discrete value or its
//     minimum; fields without a setting zero);
//   - end-of-move messages on, status updates start and stop, the status
//     acknowledgement, identify and disconnect by taking them without an
//     answer.
//   - the inertial stage controllers' blocks too (abnormal-move detection,
//     amplifier output, closed-loop move, closed loop, Ethernet, trigger
//     configuration and parameters, jog, open-loop move), alike.
HardwareInfoFields OttreAFields();
HardwareInfoFields OttreBFields();
void ScriptInertial(ScriptedController& controller, const HardwareInfoFields& fields);

// The compact inertial stage controllers: the single-axis one (serial
// 112000001, hardware version 2, firmware 1.0.8) and the three-axis one
// (129000001, hardware version 2, three channels, firmware 1.1.1).
HardwareInfoFields ZubrAFields();
HardwareInfoFields ZubrBFields();
// ScriptInertial, and the stage-axis request (0x04F1) on channel bits 1, 2
// and 4 answered with `stageAxis` (72 bytes, StageAxisRecord) on that
// channel.
void ScriptInertialStage(ScriptedController& controller, const HardwareInfoFields& fields, const Bytes& stageAxis);
// A closed-loop stage's record: "FYRA", a single axis, 20000 counts per
// unit, a travel of 0 to 1000000 counts.
Bytes InertialStageAxisRecord();

// The record discovery reads from the hardware reply of `fields`.
std::shared_ptr<ZORV_HardwareInfo> InertialHardwareInfo(const HardwareInfoFields& fields);

// A block reply (0x08C2) from `source`: the sub-message id word, the channel
// word `channel` when `withChannel`, then `record`.
Bytes InertialBlockReply(std::uint8_t source, std::uint16_t subMessageId, std::uint8_t channel,
                         const Bytes& record, bool withChannel);

// One block of an inertial status push: the channel word, position and
// status bits (the counter is 0).
struct InertialStatusBlock {
    std::uint16_t channel = 1;
    std::int32_t position = 0;
    std::uint32_t statusBits = 0;
};

// An inertial status push (0x08E1) from `source` with one 14-byte block per
// entry of `blocks`, in order.
Bytes InertialStatusPush(std::uint8_t source, const std::vector<InertialStatusBlock>& blocks);

}  // namespace Corvelin::MotionControl::Testing
