/*
 * Keeps calls of differing sizes in a queue of linked memory blocks, each call lying behind a
 * header that tells its size and how to run, move or destroy it. A call is added in two steps:
 * Reserve finds room, the call is made there, and Commit writes the header and makes it part of
 * the queue. Calls leave at the front through Pass, which unlinks a block once its last call is
 * gone; one emptied block is kept as a spare to save allocations. Calls move to another queue
 * singly, joining its last call where their type allows, or by whole blocks when that queue is
 * empty.
 */
#include "threading/heldcalls.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Corvelin::MotionControl::Threading {

struct HeldCalls::Block {
    Block* next = nullptr;
    std::size_t capacity = 0;
    std::size_t used = 0;

    // Rounded up so that the data starts aligned: with 8-byte pointers and sizes and an alignment
    // of 16, say, the 24 bytes of fields put it at 32.
    static constexpr std::size_t DataOffset = (sizeof(Block*) + 2 * sizeof(std::size_t) + Alignment - 1) /
                                              Alignment * Alignment;
    std::byte* Data() noexcept { return reinterpret_cast<std::byte*>(this) + DataOffset; }
};

namespace {

// What a call's header may say it holds beyond its place.
constexpr std::size_t MostExtraBytes = (std::size_t{1} << 26) - 1;

}  // namespace

HeldCalls::HeldCalls(HeldCalls&& other) noexcept
    : first_(std::exchange(other.first_, nullptr)),
      last_(std::exchange(other.last_, nullptr)),
      front_(std::exchange(other.front_, nullptr)),
      back_(std::exchange(other.back_, nullptr)),
      bytes_(std::exchange(other.bytes_, 0)),
      spare_(std::exchange(other.spare_, nullptr)) {}

HeldCalls& HeldCalls::operator=(HeldCalls&& other) noexcept {
    if (this != &other) {
        // The calls held so far are destroyed without being run.
        Clear();
        first_ = std::exchange(other.first_, nullptr);
        last_ = std::exchange(other.last_, nullptr);
        front_ = std::exchange(other.front_, nullptr);
        back_ = std::exchange(other.back_, nullptr);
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
    // Freed after the loop, because popping the last call of a block may have just made that block
    // the spare.
    spare_ = nullptr;
}

HeldCalls::Block* HeldCalls::NewBlock(std::size_t capacity) {
    void* const memory = ::operator new(Block::DataOffset + capacity);
    Block* const block = new (memory) Block;
    block->capacity = capacity;
    return block;
}

bool HeldCalls::BackHasRoom(std::size_t slot) const noexcept {
    // Nothing goes behind a call that runs where it lies (see RunFront).
    return last_ != nullptr && last_->capacity - last_->used >= slot &&
           !RunsInPlace(*reinterpret_cast<const Header*>(back_));
}

// Leaves the queue itself unchanged, so a failed allocation, or a call whose making throws, loses
// nothing held. Commit must follow with the same slot and no other change between, as it repeats
// the BackHasRoom test to learn where the call was made.
void* HeldCalls::Reserve(std::size_t slot) {
    if (BackHasRoom(slot)) {
        return last_->Data() + last_->used + HeaderSize;
    }
    if (spare_ == nullptr || spare_->capacity < slot) {
        // Allocated before the old spare is freed, so a throw leaves that one in place. A slot
        // larger than a usual block gets a block of its own size.
        Block* const block = NewBlock(std::max(BlockBytes - Block::DataOffset, slot));
        ::operator delete(spare_);
        spare_ = block;
    }
    return spare_->Data() + HeaderSize;
}

void HeldCalls::Commit(const Ops* ops, std::size_t slot, std::size_t extraBytes, bool mayBeLeftOut,
                       std::size_t calls) noexcept {
    if (!BackHasRoom(slot)) {
        // The call was made in the spare block: it goes at the back.
        Block* const block = std::exchange(spare_, nullptr);
        block->next = nullptr;
        // A spare may have served before and still carry its old fill and link.
        block->used = 0;
        (last_ != nullptr ? last_->next : first_) = block;
        last_ = block;
    }
    std::byte* const at = last_->Data() + last_->used;
    // Capped before it is counted, so that Pass later subtracts exactly what was added to bytes_.
    const std::size_t extra = std::min(extraBytes, MostExtraBytes);
    Header* const header = new (at) Header{};
    header->ops = ops;
    header->slot = slot & MostSlotBytes;
    header->extra = extra & MostExtraBytes;
    // Stored as one less than the count: a plain call is 0. `calls` must be at least 1.
    header->moreCalls = (std::min(calls, MostCalls) - 1) & (MostCalls - 1);
    header->mayBeLeftOut = mayBeLeftOut ? 1U : 0U;
    last_->used += slot;
    bytes_ += slot + extra;
    back_ = at;
    if (front_ == nullptr) {
        front_ = at;
    }
}

// Needs a call at the back. The result covers the whole tail, written or not; the caller keeps
// track of how much it has used.
std::size_t HeldCalls::BackTailBytes() const noexcept {
    const Header* const header = reinterpret_cast<const Header*>(back_);
    return header->slot - HeaderSize - header->ops->place;
}

// Grows the call where it lies, without moving it, so pointers to it stay valid. The size asked
// for is rounded up first, and both the block's room and the largest slot a header can record
// limit it.
bool HeldCalls::GrowBack(std::size_t more) noexcept {
    Header* const header = reinterpret_cast<Header*>(back_);
    more = Rounded(more);
    // The last call always ends its block's used part.
    if (header == nullptr || last_->capacity - last_->used < more || header->slot + more > MostSlotBytes) {
        return false;
    }
    header->slot = (header->slot + more) & MostSlotBytes;
    last_->used += more;
    bytes_ += more;
    return true;
}

void HeldCalls::AddBackCalls(std::size_t more) noexcept {
    Header* const header = reinterpret_cast<Header*>(back_);
    header->moreCalls = std::min<std::size_t>(header->moreCalls + more, MostCalls - 1) & (MostCalls - 1);
}

HeldCalls::Header* HeldCalls::Front() const noexcept { return reinterpret_cast<Header*>(front_); }

std::size_t HeldCalls::FrontBytes() const noexcept { return Front()->slot + Front()->extra; }

bool HeldCalls::FrontMayBeLeftOut() const noexcept { return Front()->mayBeLeftOut != 0; }

std::size_t HeldCalls::FrontCalls() const noexcept { return Front()->moreCalls + std::size_t{1}; }

// Ends the call at `from`: callers go on with Advance, not PopFront, which would destroy it a
// second time. The tail is copied as plain bytes, so it must hold nothing that needs a
// constructor.
void HeldCalls::Relocate(const Header& header, std::byte* from, std::byte* to) noexcept {
    header.ops->relocate(from, to);
    if (const std::size_t tail = header.slot - HeaderSize - header.ops->place; tail != 0) {
        std::memcpy(to + header.ops->place, from + header.ops->place, tail);
    }
}

// Steps over the front call without destroying it, and returns its block if that was the last call
// in it, unlinked and now the caller's to free or keep. When no block remains all four pointers
// become null, which is the state Commit starts a new queue from.
HeldCalls::Block* HeldCalls::Pass() noexcept {
    bytes_ -= FrontBytes();
    front_ += Front()->slot;
    if (front_ != first_->Data() + first_->used) {
        return nullptr;
    }
    Block* const done = first_;
    first_ = done->next;
    if (first_ == nullptr) {
        last_ = nullptr;
    }
    front_ = first_ != nullptr ? first_->Data() : nullptr;
    if (first_ == nullptr) {
        back_ = nullptr;
    }
    return done;
}

void HeldCalls::Advance() noexcept {
    Block* const done = Pass();
    if (done == nullptr) {
        return;
    }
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
    // Copied, since the block holding it may be freed or reused before the call is run and
    // destroyed.
    const Header header = *Front();
    if (RunsInPlace(header)) {
        // The last call of its block: the block leaves the queue with it,
        // and the call runs where it lies, then goes with its block. Nothing
        // here touches the queue once the call has begun (the call may end
        // the queue).
        std::byte* const call = front_ + HeaderSize;
        struct DropWithBlock {
            ~DropWithBlock() {
                ops->destroy(call);
                ::operator delete(block);
            }
            const Ops* ops;
            void* call;
            Block* block;
        } const drop{header.ops, call, Pass()};
        header.ops->run(call);
        return;
    }
    // Moved out onto the stack.
    alignas(Alignment) std::byte local[LocalBytes];
    // The call leaves the queue before it runs, so it may itself add to the queue or run the next
    // call from it.
    Relocate(header, front_ + HeaderSize, local);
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
    const Header* const back = reinterpret_cast<const Header*>(to.back_);
    // Equal ops mean both calls are of one type, which joinInto relies on. Both must also agree on
    // being left out, as the joined call has a single flag for it.
    if (header.ops->joinInto != nullptr && back != nullptr && back->ops == header.ops &&
        back->mayBeLeftOut == header.mayBeLeftOut &&
        header.ops->joinInto(to, to.back_ + HeaderSize, front_ + HeaderSize)) {
        // The contents now belong to the other queue's last call; what remains here is destroyed
        // and its slot passed over.
        PopFront();
        return;
    }
    // May throw for lack of memory; the call is then still at the front of this queue, untouched.
    void* const place = to.Reserve(header.slot);
    Relocate(header, front_ + HeaderSize, static_cast<std::byte*>(place));
    to.Commit(header.ops, header.slot, header.extra, header.mayBeLeftOut != 0, header.moreCalls + std::size_t{1});
    Advance();
}

void HeldCalls::MoveAllTo(HeldCalls& to) {
    if (to.first_ == nullptr) {
        // The blocks themselves; each side keeps its spare.
        to.first_ = std::exchange(first_, nullptr);
        to.last_ = std::exchange(last_, nullptr);
        to.front_ = std::exchange(front_, nullptr);
        to.back_ = std::exchange(back_, nullptr);
        to.bytes_ = std::exchange(bytes_, 0);
        return;
    }
    // If a move throws, the calls already moved stay in `to` and the rest stay here, each part in
    // order.
    while (!empty()) {
        MoveFrontTo(to);
    }
}

}  // namespace Corvelin::MotionControl::Threading
