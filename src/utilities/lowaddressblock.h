#pragma once

#include <cstddef>
#include <cstdint>

namespace Corvelin::MotionControl::Utilities {

// A scratch block whose address fits in 32 bits, for the notifications that
// pass a block's address in their 32-bit param1 (a setting's name, changed
// status item ids). A pointer is never truncated: the block lives in memory
// mapped below 4 GiB, and where none can be had the block is empty, Data()
// is null and GetAddress32() is 0, which is then what param1 carries.
//
// Blocks come from a small pool of the calling thread (mapped on first use,
// released when the thread ends) and are meant to live on the stack for the
// span of one Notify call: make one, fill it, notify, let it go. Nested
// notifications on one thread each get a block of their own. A block must be
// released on the thread that made it.
class LowAddressBlock {
public:
    // Bytes each thread's pool holds; a request that does not fit gives an
    // empty block.
    static constexpr std::size_t PoolSize = 16 * 1024;

    // A block of size bytes, zero-filled. A size of 0 gives an empty block.
    explicit LowAddressBlock(std::size_t size);
    // A block holding a copy of the size bytes at source.
    LowAddressBlock(const void* source, std::size_t size);
    ~LowAddressBlock();

    LowAddressBlock(const LowAddressBlock&) = delete;
    LowAddressBlock& operator=(const LowAddressBlock&) = delete;
    static void* operator new(std::size_t) = delete;
    static void* operator new[](std::size_t) = delete;

    bool IsValid() const { return data_ != nullptr; }
    std::byte* Data() const { return data_; }
    // The requested size, or 0 for an empty block.
    std::size_t Size() const { return data_ != nullptr ? size_ : 0; }
    // The block's address as param1 carries it, or 0 for an empty block.
    std::uint32_t GetAddress32() const;

private:
    std::byte* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t offset_ = 0;
    std::size_t reserved_ = 0;
};

}  // namespace Corvelin::MotionControl::Utilities
