#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace Corvelin::MotionControl::Threading {

// Calls held back to run later, in order: what a thread raises while it
// holds library locks, and what waits for a callback delivery's thread.
//
// A stream whose callbacks fall behind holds tens of thousands of these for
// as long as its callback holds it up, and each received status raises
// several (its packet's, each notification it raises). So each call is
// stored in place, back to back with the others, in blocks of one size:
// a call costs what it captures and a small header, with no allocation of
// its own, and a queue that stays full reuses memory of one size rather
// than scattering small pieces over the heap.
//
// Each call is counted as holding Bytes(): its place in the block and what
// it says it holds beyond it (`extraBytes`: a block it points to). Calls
// handed over as ones that may be left out say so (MayBeLeftOut).
//
// One thread at a time; owned by value. Push and Take may throw
// std::bad_alloc (nothing is changed then); the others never throw. A call
// must not throw.
class HeldCalls {
public:
    HeldCalls() noexcept = default;
    HeldCalls(HeldCalls&& other) noexcept;
    HeldCalls& operator=(HeldCalls&& other) noexcept;
    // Drops the calls not run.
    ~HeldCalls();
    HeldCalls(const HeldCalls&) = delete;
    HeldCalls& operator=(const HeldCalls&) = delete;

    // A call that is always held.
    template <typename Callable>
    void emplace_back(Callable&& call) {
        Push(std::forward<Callable>(call), 0, false);
    }
    // A call that may be left out, holding `extraBytes` beyond itself.
    template <typename Callable>
    void emplace_back(Callable&& call, std::size_t extraBytes) {
        Push(std::forward<Callable>(call), extraBytes, true);
    }
    template <typename Callable>
    void Push(Callable&& call, std::size_t extraBytes, bool mayBeLeftOut) {
        using Stored = std::decay_t<Callable>;
        static_assert(alignof(Stored) <= Alignment, "a held call's capture is over-aligned");
        static_assert(std::is_nothrow_move_constructible_v<Stored>, "a held call must move without throwing");
        void* const place = Reserve(SlotSize(sizeof(Stored)));
        new (place) Stored(std::forward<Callable>(call));
        Commit(&OpsOf<Stored>, SlotSize(sizeof(Stored)), extraBytes, mayBeLeftOut);
    }

    bool empty() const noexcept { return front_ == nullptr; }
    // What the calls held count, by Bytes() of each.
    std::size_t Bytes() const noexcept { return bytes_; }

    // The first call's count and kind; only when not empty.
    std::size_t FrontBytes() const noexcept;
    bool FrontMayBeLeftOut() const noexcept;
    // Takes the first call out, then runs it and drops it (when it throws
    // too): calls it adds here meanwhile, or runs from here, come after it.
    // Only when not empty.
    void RunFront();
    void PopFront() noexcept;
    // Moves the first call behind the calls of `to`. Only when not empty.
    void MoveFrontTo(HeldCalls& to);
    // Moves every call, in order, behind the calls of `to`: the blocks
    // themselves when `to` is empty, else call by call. On std::bad_alloc
    // the calls not moved stay here, in order.
    void MoveAllTo(HeldCalls& to);

    // What one block holds: calls larger than that get a block of their own.
    static constexpr std::size_t BlockBytes = 4096;
    static constexpr std::size_t Alignment = alignof(std::max_align_t);

private:
    struct Ops {
        void (*run)(void* call);
        void (*relocate)(void* from, void* to) noexcept;
        void (*destroy)(void* call) noexcept;
    };
    struct Header {
        const Ops* ops;
        std::uint32_t slot;
        // The extra bytes, shifted; the lowest bit: may be left out.
        std::uint32_t extraAndKind;
    };
    struct Block;

    template <typename Stored>
    static constexpr Ops OpsOf{
        [](void* call) { (*static_cast<Stored*>(call))(); },
        [](void* from, void* to) noexcept {
            new (to) Stored(std::move(*static_cast<Stored*>(from)));
            static_cast<Stored*>(from)->~Stored();
        },
        [](void* call) noexcept { static_cast<Stored*>(call)->~Stored(); },
    };

    static constexpr std::size_t HeaderSize = (sizeof(Header) + Alignment - 1) / Alignment * Alignment;
    static constexpr std::size_t SlotSize(std::size_t callSize) {
        return HeaderSize + (callSize + Alignment - 1) / Alignment * Alignment;
    }

    // Room for a slot of `slot` bytes at the back, in a new block if need
    // be; the place of the call.
    void* Reserve(std::size_t slot);
    void Commit(const Ops* ops, std::size_t slot, std::size_t extraBytes, bool mayBeLeftOut) noexcept;
    Header* Front() const noexcept;
    // Past the first call, whose place is let go of (not destroyed).
    void Advance() noexcept;
    void Clear() noexcept;
    static Block* NewBlock(std::size_t capacity);

    // Blocks in order; calls are read from `front_` (null when empty) and
    // added at the back of `last_`.
    Block* first_ = nullptr;
    Block* last_ = nullptr;
    std::byte* front_ = nullptr;
    std::size_t bytes_ = 0;
    // A block kept for the next call that needs one: one taken for a call
    // whose making threw, or the last one emptied.
    Block* spare_ = nullptr;
};

}  // namespace Corvelin::MotionControl::Threading
