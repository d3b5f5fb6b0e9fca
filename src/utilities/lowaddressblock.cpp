#include "utilities/lowaddressblock.h"

#include <sys/mman.h>

#include <array>
#include <cstring>

namespace Corvelin::MotionControl::Utilities {

namespace {

constexpr std::uint64_t AddressLimit = std::uint64_t{1} << 32;
constexpr std::size_t Alignment = 16;

bool LiesBelowLimit(const void* address, std::size_t size) {
    const auto start = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
    return start + size <= AddressLimit;
}

void* TryMap(void* hint, int extraFlags) {
    void* mapped = mmap(hint, LowAddressBlock::PoolSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | extraFlags, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    if (!LiesBelowLimit(mapped, LowAddressBlock::PoolSize)) {
        munmap(mapped, LowAddressBlock::PoolSize);
        return nullptr;
    }
    return mapped;
}

void* MapBelowLimit() {
#if defined(__x86_64__) && defined(MAP_32BIT)
    if (void* mapped = TryMap(nullptr, MAP_32BIT)) {
        return mapped;
    }
#endif
    // Elsewhere the kernel takes the address only as a hint; the result is
    // checked and given back when it lies too high.
    constexpr std::array<std::uintptr_t, 4> hints{0x40000000u, 0x80000000u, 0xC0000000u, 0x20000000u};
    for (std::uintptr_t hint : hints) {
        if (void* mapped = TryMap(reinterpret_cast<void*>(hint), 0)) {
            return mapped;
        }
    }
    return nullptr;
}

// Trivially destructible, so that the state stays readable for code that runs
// during thread or process exit after the reaper below has unmapped the pool.
struct ThreadPool {
    std::byte* base;
    bool mappingTried;
    std::size_t top;
    std::size_t live;
};

thread_local ThreadPool pool{nullptr, false, 0, 0};

struct PoolReaper {
    bool armed = false;
    ~PoolReaper() {
        if (pool.base != nullptr) {
            munmap(pool.base, LowAddressBlock::PoolSize);
            pool.base = nullptr;
        }
    }
};

thread_local PoolReaper reaper;

bool EnsureMapped() {
    if (pool.base != nullptr) {
        return true;
    }
    if (pool.mappingTried) {
        return false;
    }
    pool.mappingTried = true;
    pool.base = static_cast<std::byte*>(MapBelowLimit());
    if (pool.base != nullptr) {
        reaper.armed = true;  // registers the reaper's destructor for this thread
    }
    return pool.base != nullptr;
}

}  // namespace

LowAddressBlock::LowAddressBlock(std::size_t size) {
    if (size == 0 || size > PoolSize || !EnsureMapped()) {
        return;
    }
    const std::size_t reserved = (size + Alignment - 1) / Alignment * Alignment;
    if (reserved > PoolSize - pool.top) {
        return;
    }
    offset_ = pool.top;
    reserved_ = reserved;
    size_ = size;
    data_ = pool.base + offset_;
    pool.top += reserved_;
    ++pool.live;
    std::memset(data_, 0, size_);
}

LowAddressBlock::LowAddressBlock(const void* source, std::size_t size) : LowAddressBlock(size) {
    if (data_ != nullptr && source != nullptr) {
        std::memcpy(data_, source, size_);
    }
}

LowAddressBlock::~LowAddressBlock() {
    if (data_ == nullptr || pool.base == nullptr) {
        return;
    }
    --pool.live;
    if (offset_ + reserved_ == pool.top) {
        pool.top = offset_;
    }
    // Blocks released out of stack order leave a gap until the pool is empty.
    if (pool.live == 0) {
        pool.top = 0;
    }
}

std::uint32_t LowAddressBlock::GetAddress32() const {
    if (data_ == nullptr) {
        return 0;
    }
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data_));
}

}  // namespace Corvelin::MotionControl::Utilities
