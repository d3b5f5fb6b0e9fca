/*
 * Turns a raw byte stream from the host into packets and hands each to the controller attached at
 * its destination. Feed keeps an incomplete tail in a buffer between calls. The controller map,
 * the buffer and each delivery share one mutex, so attaching, detaching and feeding run one at a
 * time.
 */
#include "support/scriptedlink.h"

#include <cstdint>

namespace Corvelin::MotionControl::Testing {

namespace {

constexpr std::size_t HeaderLength = 6;
constexpr std::byte DataFollows{0x80};

}  // namespace

void FramingScriptedLink::Attach(Transport::PacketFilters::IReceivePacket* controller, std::byte address) {
    std::lock_guard lock(deliveryMutex_);
    controllers_[address] = controller;
}

void FramingScriptedLink::Detach(Transport::PacketFilters::IReceivePacket* controller) {
    std::lock_guard lock(deliveryMutex_);
    for (auto entry = controllers_.begin(); entry != controllers_.end();) {
        entry = entry->second == controller ? controllers_.erase(entry) : std::next(entry);
    }
}

void FramingScriptedLink::Feed(const Bytes& bytes) {
    std::lock_guard lock(deliveryMutex_);
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    while (pending_.size() >= HeaderLength) {
        std::size_t length = HeaderLength;
        // Bytes 2 and 3 are a length only when this bit is set; in a header-only message they are
        // parameters. 0E 00 gives 14 + 6 = 20 bytes.
        if ((pending_[4] & DataFollows) != std::byte{0}) {
            length += std::to_integer<std::size_t>(pending_[2]) | (std::to_integer<std::size_t>(pending_[3]) << 8);
        }
        if (pending_.size() < length) {
            return;
        }
        const Bytes packet(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
        const auto found = controllers_.find(packet[4] & ~DataFollows);
        if (found != controllers_.end()) {
            found->second->ReceivePacket(packet.data(), static_cast<unsigned>(packet.size()));
        }
    }
}

}  // namespace Corvelin::MotionControl::Testing
