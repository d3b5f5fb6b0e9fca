#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvelin::MotionControl::Logging {
class IAddTextToLog;
}  // namespace Corvelin::MotionControl::Logging

namespace Corvelin::MotionControl::Protocol::Qel {
class IStandardQelCommand;
}  // namespace Corvelin::MotionControl::Protocol::Qel

namespace Corvelin::MotionControl::Devices::Features {

class ICalibrationDeviceFeature;
class IStatusSetter;

// The end-of-move handling that every completion-driven move shares.
//
// A completion (or stopped) message carries a 6-byte header and one status
// block per reported channel: a 16-bit channel word, then one record in the
// status store's own layout, whose first 4 bytes are the position. The walk
// finds the first block of the feature's own channel and hands its record to
// the status store; with an active calibration the position is first turned
// back into the application's units, so a completion reports the same
// position a status update would.
//
// Accepting a packet is what ends a move's wait, so a packet is accepted
// only when it carries a block of the own channel. Malformed packets are
// logged (Error, Internal) and ignored.
//
// The walk serves every multi-channel status message whatever its block
// size: the setter's record size makes the block.
class MoveCompletionWalk {
public:
    // What a packet of the header alone is: malformed (logged as too short,
    // the motor messages), or an update that reports no channel (ignored
    // silently, the piezo status update).
    enum class HeaderOnly : std::uint8_t { TooShort, NoBlocks };

    // `messageName` names the message in the log texts. The status setter and
    // the calibration are not owned and may be null; they must outlive the
    // walk.
    MoveCompletionWalk(std::string messageName, IStatusSetter* statusSetter, ICalibrationDeviceFeature* calibration,
                       HeaderOnly headerOnly = HeaderOnly::TooShort);
    // As above, the message named by its id (CommandName).
    MoveCompletionWalk(std::uint16_t messageId, IStatusSetter* statusSetter, ICalibrationDeviceFeature* calibration,
                       HeaderOnly headerOnly = HeaderOnly::TooShort);

    // True when `packet` carried a block of the channel that `command` is
    // bound to and that block was handed to the status setter (whatever the
    // setter made of it). False, and nothing stored, otherwise: a packet
    // shorter than the header (or of the header alone, unless headerOnly
    // says NoBlocks), no status setter, a length that is not the header
    // plus whole blocks (each logged to `log`), no known own channel, or no
    // block of it (silently).
    bool Process(const std::vector<std::byte>& packet, Protocol::Qel::IStandardQelCommand* command,
                 Logging::IAddTextToLog& log) const;

private:
    const std::string messageName_;
    IStatusSetter* const statusSetter_;
    ICalibrationDeviceFeature* const calibration_;
    const HeaderOnly headerOnly_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
