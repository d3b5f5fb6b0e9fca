/*
 * Finds the own channel's block in a status packet and passes its record to the status setter. The
 * checks run from cheap to specific: header length, a setter to ask for the record size, whole
 * blocks, the own channel, and only then the scan. Each check relies on the ones before it, so
 * their order matters. Nothing in the object changes between packets.
 */
#include "devices/features/motion/movecompletionwalk.h"

#include <string>
#include <utility>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/stage/icalibrationdevicefeature.h"
#include "devices/features/framework/istatussetter.h"
#include "logging/iaddtexttolog.h"
#include "protocol/commandname.h"
#include "protocol/istandardqelcommand.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

constexpr std::size_t HeaderLength = 6;
constexpr std::size_t ChannelWordLength = 2;
// A record shorter than this has no position to convert and is stored as it came.
constexpr std::size_t PositionLength = 4;

}  // namespace

MoveCompletionWalk::MoveCompletionWalk(std::string messageName, IStatusSetter* statusSetter,
                                       ICalibrationDeviceFeature* calibration, HeaderOnly headerOnly)
    : messageName_(std::move(messageName)),
      statusSetter_(statusSetter),
      calibration_(calibration),
      headerOnly_(headerOnly) {}

MoveCompletionWalk::MoveCompletionWalk(std::uint16_t messageId, IStatusSetter* statusSetter,
                                       ICalibrationDeviceFeature* calibration, HeaderOnly headerOnly)
    : MoveCompletionWalk(std::string(Protocol::Qel::HostControllerProtocol::CommandName(messageId)), statusSetter,
                         calibration, headerOnly) {}

bool MoveCompletionWalk::Process(const std::vector<std::byte>& packet, Protocol::Qel::IStandardQelCommand* command,
                                 Logging::IAddTextToLog& log) const {
    using Utilities::ByteUtilities;

    // This also guards the subtraction below, which is unsigned and would wrap for a packet
    // shorter than the header.
    if (packet.size() < HeaderLength || (packet.size() == HeaderLength && headerOnly_ == HeaderOnly::TooShort)) {
        DeviceFeature::LogUnexpectedSize(log, messageName_, packet.size(), "at least " + std::to_string(HeaderLength));
        return false;
    }
    if (statusSetter_ == nullptr) {
        log.LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal,
                    "No status setter is available. " + messageName_ + " packet ignored.");
        return false;
    }
    const std::size_t statusSize = statusSetter_->GetExpectedStatusSize();
    // At least 2 even for a zero record size, so the remainder below never divides by zero. With
    // 12-byte records a block is 14 bytes: a 34-byte packet holds two blocks, while 33 bytes leave
    // a remainder of 13 and are refused.
    const std::size_t blockSize = statusSize + ChannelWordLength;
    if ((packet.size() - HeaderLength) % blockSize != 0) {
        DeviceFeature::LogUnexpectedSize(log, messageName_, packet.size(),
                                         std::to_string(HeaderLength) + " with any number of " +
                                             std::to_string(blockSize) + "-byte status updates appended");
        return false;
    }
    std::byte ownChannel{0};
    if (command == nullptr || !command->GetRemoteChannel(ownChannel)) {
        return false;
    }
    // Widened to compare with the whole 16-bit word: channel 0x01 matches 0x0001 but not 0x0101.
    const auto ownChannelWord = std::to_integer<std::uint16_t>(ownChannel);

    // For the 34-byte example the offsets are 6 and 20. A packet of the header alone, let through
    // by NoBlocks, makes no pass and ends in the silent false below.
    for (std::size_t offset = HeaderLength; offset + blockSize <= packet.size(); offset += blockSize) {
        if (ByteUtilities::ReadLittleEndianUInt16(static_cast<std::uint32_t>(offset), packet) != ownChannelWord) {
            continue;
        }
        const auto recordBegin = packet.begin() + static_cast<std::ptrdiff_t>(offset + ChannelWordLength);
        // A copy, because the packet is const and the conversion may overwrite the position in the
        // record's first four bytes.
        std::vector<std::byte> record(recordBegin, recordBegin + static_cast<std::ptrdiff_t>(statusSize));
        if (calibration_ != nullptr && record.size() >= PositionLength && calibration_->IsActive()) {
            const std::int32_t reported = ByteUtilities::ReadLittleEndianInt32(0, record);
            std::int32_t nominal = reported;
            // A calibration switched off since IsActive leaves the position
            // as the controller reported it.
            if (calibration_->FromCalibratedValue(reported, &nominal) == ResultCode::Success) {
                ByteUtilities::WriteLittleEndianInt32(0, record, nominal);
            }
        }
        // The block was this channel's, so the packet is taken whatever the
        // store makes of it; a store that fails says so in the log.
        log.LogIfFailed(statusSetter_->SetStatus(record.data(), static_cast<std::uint32_t>(statusSize)),
                        Logging::LogCategory::Internal, "Storing the " + messageName_ + " status");
        // The first matching block wins; a later one for the same channel is not looked at.
        return true;
    }
    return false;
}

}  // namespace Corvelin::MotionControl::Devices::Features
