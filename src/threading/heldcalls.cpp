#include "threading/heldcalls.h"

#include <algorithm>
#include <limits>

namespace Corvelin::MotionControl::Threading {

struct HeldCalls::Block {
    Block* next = nullptr;
    std::size_t capacity = 0;
    std::size_t used = 0;

    static constexpr std::size_t DataOffset = (sizeof(Block*) + 2 * sizeof(std::size_t) + Alignment - 1) /
                                              Alignment * Alignment;
    std::byte* Data() noexcept { return reinterpret_cast<std::byte*>(this) + DataOffset; }
};

namespace {

// What a call's header may say it holds beyond its place.
constexpr std::size_t MostExtraBytes = std::numeric_limits<std::uint32_t>::max() >> 1;

}  // namespace

HeldCalls::HeldCalls(HeldCalls&& other) noexcept
    : first_(std::exchange(other.first_, nullptr)),
      last_(std::exchange(other.last_, nullptr)),
      front_(std::exchange(other.front_, nullptr)),
      bytes_(std::exchange(other.bytes_, 0)),
      spare_(std::exchange(other.spare_, nullptr)) {}

HeldCalls& HeldCalls::operator=(HeldCalls&& other) noexcept {
    if (this != &other) {
        Clear();
        first_ = std::exchange(other.first_, nullptr);
        last_ = std::exchange(other.last_, nullptr);
        front_ = std::exchange(other.front_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
        spare_ = std::exchange(other.spare_, nullptr);
    }
    return *this;
}

HeldCalls::~HeldCalls() { Clear(); }

void HeldCalls::Clear() noexcept {
    while (!empty()) {
        PopFront();
    }
    ::operator delete(spare_);
    spare_ = nullptr;
}

HeldCalls::Block* HeldCalls::NewBlock(std::size_t capacity) {
    void* const memory = ::operator new(Block::DataOffset + capacity);
    Block* const block = new (memory) Block;
    block->capacity = capacity;
    return block;
}

void* HeldCalls::Reserve(std::size_t slot) {
    if (last_ != nullptr && last_->capacity - last_->used >= slot) {
        return last_->Data() + last_->used + HeaderSize;
    }
    if (spare_ == nullptr || spare_->capacity < slot) {
        Block* const block = NewBlock(std::max(BlockBytes - Block::DataOffset, slot));
        ::operator delete(spare_);
        spare_ = block;
    }
    return spare_->Data() + HeaderSize;
}

void HeldCalls::Commit(const Ops* ops, std::size_t slot, std::size_t extraBytes, bool mayBeLeftOut) noexcept {
    if (last_ == nullptr || last_->capacity - last_->used < slot) {
        // The call was made in the spare block: it goes at the back.
        Block* const block = std::exchange(spare_, nullptr);
        block->next = nullptr;
        block->used = 0;
        (last_ != nullptr ? last_->next : first_) = block;
        last_ = block;
    }
    std::byte* const at = last_->Data() + last_->used;
    const std::size_t extra = std::min(extraBytes, MostExtraBytes);
    new (at) Header{ops, static_cast<std::uint32_t>(slot), static_cast<std::uint32_t>(extra << 1 | (mayBeLeftOut ? 1 : 0))};
    last_->used += slot;
    bytes_ += slot + extra;
    if (front_ == nullptr) {
        front_ = at;
    }
}

HeldCalls::Header* HeldCalls::Front() const noexcept { return reinterpret_cast<Header*>(front_); }

std::size_t HeldCalls::FrontBytes() const noexcept { return Front()->slot + (Front()->extraAndKind >> 1); }

bool HeldCalls::FrontMayBeLeftOut() const noexcept { return (Front()->extraAndKind & 1) != 0; }

void HeldCalls::Advance() noexcept {
    bytes_ -= FrontBytes();
    front_ += Front()->slot;
    if (front_ != first_->Data() + first_->used) {
        return;
    }
    Block* const done = first_;
    first_ = done->next;
    if (first_ == nullptr) {
        last_ = nullptr;
    }
    front_ = first_ != nullptr ? first_->Data() : nullptr;
    // Kept for the next call that needs a block, unless one is kept.
    if (spare_ == nullptr) {
        spare_ = done;
    } else {
        ::operator delete(done);
    }
}

void HeldCalls::PopFront() noexcept {
    Front()->ops->destroy(front_ + HeaderSize);
    Advance();
}

void HeldCalls::RunFront() {
    // Most calls are moved out onto the stack; a larger one into a queue
    // of its own.
    constexpr std::size_t LocalBytes = 256;
    const Header header = *Front();
    if (header.slot - HeaderSize > LocalBytes) {
        HeldCalls one;
        MoveFrontTo(one);
        // Alone in its queue: run where it lies, dropped with the queue.
        header.ops->run(one.front_ + HeaderSize);
        return;
    }
    alignas(Alignment) std::byte local[LocalBytes];
    header.ops->relocate(front_ + HeaderSize, local);
    Advance();
    struct Drop {
        ~Drop() { ops->destroy(call); }
        const Ops* ops;
        void* call;
    } const drop{header.ops, local};
    header.ops->run(local);
}

void HeldCalls::MoveFrontTo(HeldCalls& to) {
    const Header header = *Front();
    void* const place = to.Reserve(header.slot);
    header.ops->relocate(front_ + HeaderSize, place);
    to.Commit(header.ops, header.slot, header.extraAndKind >> 1, (header.extraAndKind & 1) != 0);
    Advance();
}

void HeldCalls::MoveAllTo(HeldCalls& to) {
    if (to.first_ == nullptr) {
        // The blocks themselves; each side keeps its spare.
        to.first_ = std::exchange(first_, nullptr);
        to.last_ = std::exchange(last_, nullptr);
        to.front_ = std::exchange(front_, nullptr);
        to.bytes_ = std::exchange(bytes_, 0);
        return;
    }
    while (!empty()) {
        MoveFrontTo(to);
    }
}

}  // namespace Corvelin::MotionControl::Threading
