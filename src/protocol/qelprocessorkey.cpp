/*
 * Packs both ids into one 32-bit value at construction and compares keys by that value alone:
 * 0x08C1 with 5 gives 0x08C10005.
 */
#include "protocol/qelprocessorkey.h"

namespace Corvelin::MotionControl::Devices {

QelProcessorKey::QelProcessorKey(std::uint16_t messageId, std::uint16_t subMessageId)
    : messageId_(messageId),
      subMessageId_(subMessageId),
      hashValue_((static_cast<std::uint32_t>(messageId) << 16) | subMessageId) {}

bool operator==(const QelProcessorKey& left, const QelProcessorKey& right) {
    return left.GetHashValue() == right.GetHashValue();
}

}  // namespace Corvelin::MotionControl::Devices
