/*
 * Packs a caller's time-positions table into one message and sends it without awaiting an answer.
 * The message is a head of four little-endian words followed by the points. Its size follows from
 * the axis mask and the point count, and is checked against the entry limit and the 16-bit length
 * before anything is allocated or sent.
 */
#include "devices/features/motion/movesyncarraydevicefeature.h"

#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

constexpr std::size_t HeadLength = 8;  // the record's four head words
constexpr std::uint64_t WordLength = 4;
// Only these four bits count when a point is sized; the head still carries axisSelection whole.
constexpr std::uint16_t AxisBits = 0x000F;
constexpr std::uint64_t MaxDataLength = 0xFFFF;

}  // namespace

// The base takes a copy of command and is initialised before the members, so the later move into
// command_ cannot empty it too early.
MoveSyncArrayDeviceFeature::MoveSyncArrayDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                                       std::uint16_t maxEntryCount)
    : ConstantSettingsDeviceFeature(
          std::move(requiredFirmwareVersion), command, Settings::CommonNames::Group_Move,
          Settings::CommonDisplayNames::Group_Move,
          {{SettingDefinition::Integer(0, "timePositionsArraysMaxEntryCount", "Time-Positions Arrays Max. Entry Count"),
            maxEntryCount}}),
      command_(std::move(command)),
      maxEntryCount_(maxEntryCount) {}

ResultCode MoveSyncArrayDeviceFeature::SetMoveSyncArray(const ZORV_MoveSyncArray& params) {
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // Each point holds one time word and one word per selected axis. The
    // length is computed wide: the protocol's 16-bit length must not wrap.
    const auto wordsPerPoint =
        static_cast<std::uint64_t>(std::popcount(static_cast<unsigned>(params.axisSelection & AxisBits))) + 1;
    // Axis bits 0101 and 100 points give 3 * 100 * 4 = 1200 bytes, a message of 1208. Four axes
    // and 65535 points would give 1310700, far beyond 16 bits.
    const std::uint64_t dataLength = wordsPerPoint * params.pointCount * WordLength;
    // Zero points pass even with a null pointer, and then the head is sent alone.
    if (params.pointCount > maxEntryCount_ || HeadLength + dataLength > MaxDataLength ||
        (params.points == nullptr && dataLength != 0)) {
        return ResultCode::InvalidArgument;
    }
    std::vector<std::byte> message(HeadLength + dataLength);
    std::size_t at = 0;
    for (const std::uint16_t word : {params.headWord0, params.axisSelection, params.pointCount, params.headWord3}) {
        message[at++] = Utilities::ByteUtilities::LeastSignificantByte(word);
        message[at++] = Utilities::ByteUtilities::MostSignificantByte(word);
    }
    if (dataLength != 0) {
        std::memcpy(message.data() + HeadLength, params.points, dataLength);
    }
    // The cast cannot truncate, since the check above keeps the size at or below 65535.
    return command_->SendExtendedMessage(Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_SET_MOVESYNCARRAY,
                                         message.data(), static_cast<std::uint16_t>(message.size()), false);
}

}  // namespace Corvelin::MotionControl::Devices::Features
