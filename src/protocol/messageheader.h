#pragma once

#include <cstddef>
#include <cstdint>

namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol {

// A read-only view of the six-byte header that opens every packet: message
// id (little-endian), two parameter bytes or the 16-bit data length, the
// destination (0x80 set when data follow) and the source. Taken in place: the
// caller guarantees at least six readable bytes and keeps them alive while
// the view is used. Any thread; never blocks.
class MessageHeader {
public:
    static constexpr std::size_t Size = 6;
    static constexpr std::byte DataFlag{0x80};

    explicit MessageHeader(const std::byte* bytes) : bytes_(bytes) {}

    std::uint16_t GetMessageId() const { return Word(0); }
    std::byte GetParam1() const { return bytes_[2]; }
    std::byte GetParam2() const { return bytes_[3]; }
    // Bytes 2-3 read as the data length of a data packet.
    std::uint16_t GetDataLength() const { return Word(2); }
    // With the data flag, as received.
    std::byte GetDestination() const { return bytes_[4]; }
    // Without the data flag: the address the packet went to.
    std::byte GetDestinationAddress() const { return bytes_[4] & ~DataFlag; }
    std::byte GetSource() const { return bytes_[5]; }
    bool HasData() const { return (bytes_[4] & DataFlag) != std::byte{0}; }

private:
    std::uint16_t Word(std::size_t offset) const {
        return static_cast<std::uint16_t>(std::to_integer<unsigned>(bytes_[offset]) |
                                          (std::to_integer<unsigned>(bytes_[offset + 1]) << 8U));
    }

    const std::byte* bytes_;
};

}  // namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol
