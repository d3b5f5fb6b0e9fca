#pragma once

#include <concepts>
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
// A call may keep bytes of its own behind it, in its place (a tail: see
// PushWithTail), moved with it as they are; and a call of a kind that
// joins (one whose type has a static `JoinInto`, see HeldBatch) takes the
// call of its kind moved in right behind it into itself, so that a run of
// small calls costs one call's header and what each of them says. A call
// so joined stands for the calls joined into it (FrontCalls).
//
// A call too large to be moved onto the stack to run (over LocalBytes)
// runs where it lies, so nothing is ever held behind it in its block: the
// call pushed after it takes another block, when it is pushed.
//
// One thread at a time; owned by value. The pushes, MoveFrontTo and
// MoveAllTo may throw std::bad_alloc (nothing is changed then); the others
// never throw, RunFront nothing but what its call throws (which must not
// throw), and it never allocates.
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
        PushWithTail(std::forward<Callable>(call), 0, extraBytes, mayBeLeftOut);
    }
    // A call with room for at least `tailBytes` bytes of its own behind it
    // (TailOf), which it alone reads and writes; they move with it as they
    // are (trivially copied). Returns the call where it lies, valid until
    // the queue changes.
    template <typename Callable>
    std::decay_t<Callable>* PushWithTail(Callable&& call, std::size_t tailBytes, std::size_t extraBytes,
                                         bool mayBeLeftOut) {
        using Stored = std::decay_t<Callable>;
        static_assert(alignof(Stored) <= Alignment, "a held call's capture is over-aligned");
        static_assert(std::is_nothrow_move_constructible_v<Stored>, "a held call must move without throwing");
        static_assert(SlotSize(sizeof(Stored)) <= MostSlotBytes / 2, "a held call's capture is too large");
        if (tailBytes > MostSlotBytes / 2) {
            throw std::bad_alloc();
        }
        const std::size_t slot = SlotSize(sizeof(Stored)) + Rounded(tailBytes);
        void* const place = Reserve(slot);
        Stored* const stored = new (place) Stored(std::forward<Callable>(call));
        Commit(&OpsOf<Stored>, slot, extraBytes, mayBeLeftOut, 1);
        return stored;
    }

    // The bytes behind a call pushed with a tail.
    template <typename Stored>
    static std::byte* TailOf(Stored* call) noexcept {
        return reinterpret_cast<std::byte*>(call) + Rounded(sizeof(Stored));
    }
    template <typename Stored>
    static const std::byte* TailOf(const Stored* call) noexcept {
        return reinterpret_cast<const std::byte*>(call) + Rounded(sizeof(Stored));
    }

    // The last call, when it is a `Stored`; else (or empty) null. Valid
    // until the queue changes.
    template <typename Stored>
    Stored* Back() noexcept {
        if (back_ == nullptr || reinterpret_cast<Header*>(back_)->ops != &OpsOf<Stored>) {
            return nullptr;
        }
        return reinterpret_cast<Stored*>(back_ + HeaderSize);
    }
    // The room behind the last call for its tail; only when not empty.
    std::size_t BackTailBytes() const noexcept;
    // Makes the last call's tail at least `more` bytes larger in its place,
    // when its block has the room (counted in Bytes()); false, and nothing
    // changed, when it has not. Never allocates.
    bool GrowBack(std::size_t more) noexcept;
    // The last call stands for `more` calls more than it did (ones joined
    // into it). Only when not empty.
    void AddBackCalls(std::size_t more) noexcept;

    bool empty() const noexcept { return front_ == nullptr; }
    // What the calls held count, by Bytes() of each.
    std::size_t Bytes() const noexcept { return bytes_; }

    // The first call's count and kind; only when not empty.
    std::size_t FrontBytes() const noexcept;
    bool FrontMayBeLeftOut() const noexcept;
    // How many calls the first call stands for: 1, or more when calls were
    // joined into it. Only when not empty.
    std::size_t FrontCalls() const noexcept;
    // Takes the first call out, then runs it and drops it (when it throws
    // too): calls it adds here meanwhile, or runs from here, come after it.
    // Only when not empty.
    void RunFront();
    void PopFront() noexcept;
    // Moves the first call behind the calls of `to`, or into the last of
    // them when it joins it. Only when not empty.
    void MoveFrontTo(HeldCalls& to);
    // Moves every call, in order, behind the calls of `to`: the blocks
    // themselves when `to` is empty, else call by call. On std::bad_alloc
    // the calls not moved stay here, in order.
    void MoveAllTo(HeldCalls& to);

    // What one block holds: calls larger than that get a block of their own.
    static constexpr std::size_t BlockBytes = 4096;
    // The most a call's place may take with its tail (larger ones are not
    // made: std::bad_alloc), and the most calls one may stand for.
    static constexpr std::size_t MostSlotBytes = (std::size_t{1} << 24) - 1;
    static constexpr std::size_t MostCalls = std::size_t{1} << 13;
    static constexpr std::size_t Alignment = alignof(std::max_align_t);
    // The largest call (its place and tail) RunFront moves onto the stack.
    static constexpr std::size_t LocalBytes = 256;

private:
    struct Ops {
        void (*run)(void* call);
        void (*relocate)(void* from, void* to) noexcept;
        void (*destroy)(void* call) noexcept;
        // Takes `call` (a call of the same kind, where it lies) into
        // `back`, the last call of `to`, growing it there: false, with
        // nothing changed, when it cannot. Null for a kind that never joins.
        bool (*joinInto)(HeldCalls& to, void* back, void* call) noexcept;
        // The call's own place, rounded; its tail follows.
        std::size_t place;
    };
    struct Header {
        const Ops* ops;
        // Its place with its header and tail; what it holds beyond it; how
        // many calls it stands for, less one; whether it may be left out.
        std::uint64_t slot : 24;
        std::uint64_t extra : 26;
        std::uint64_t moreCalls : 13;
        std::uint64_t mayBeLeftOut : 1;
    };
    struct Block;

    template <typename Stored>
    static constexpr bool Joins = requires(HeldCalls& to, Stored& back, Stored& call) {
        { Stored::JoinInto(to, back, call) } noexcept -> std::same_as<bool>;
    };
    template <typename Stored>
    static constexpr auto JoinIntoOf() noexcept {
        bool (*join)(HeldCalls&, void*, void*) noexcept = nullptr;
        if constexpr (Joins<Stored>) {
            join = [](HeldCalls& to, void* back, void* call) noexcept {
                return Stored::JoinInto(to, *static_cast<Stored*>(back), *static_cast<Stored*>(call));
            };
        }
        return join;
    }

    template <typename Stored>
    static constexpr Ops OpsOf{
        [](void* call) { (*static_cast<Stored*>(call))(); },
        [](void* from, void* to) noexcept {
            new (to) Stored(std::move(*static_cast<Stored*>(from)));
            static_cast<Stored*>(from)->~Stored();
        },
        [](void* call) noexcept { static_cast<Stored*>(call)->~Stored(); },
        JoinIntoOf<Stored>(),
        (sizeof(Stored) + Alignment - 1) / Alignment * Alignment,
    };

    static constexpr std::size_t Rounded(std::size_t bytes) { return (bytes + Alignment - 1) / Alignment * Alignment; }
    static constexpr std::size_t HeaderSize = (sizeof(Header) + Alignment - 1) / Alignment * Alignment;
    static constexpr std::size_t SlotSize(std::size_t callSize) { return HeaderSize + Rounded(callSize); }

    static constexpr bool RunsInPlace(const Header& header) noexcept { return header.slot - HeaderSize > LocalBytes; }
    // Whether a slot of `slot` bytes goes behind the last call, in its block.
    bool BackHasRoom(std::size_t slot) const noexcept;
    // Room for a slot of `slot` bytes at the back, in a new block if need
    // be; the place of the call.
    void* Reserve(std::size_t slot);
    void Commit(const Ops* ops, std::size_t slot, std::size_t extraBytes, bool mayBeLeftOut,
                std::size_t calls) noexcept;
    // Moves the call of `header` at `from` (its place) to `to`, tail too.
    static void Relocate(const Header& header, std::byte* from, std::byte* to) noexcept;
    Header* Front() const noexcept;
    // Past the first call, whose place is let go of (not destroyed); the
    // block that emptied, now out of the queue, else null.
    Block* Pass() noexcept;
    // The same, the block emptied kept as the spare or freed.
    void Advance() noexcept;
    void Clear() noexcept;
    static Block* NewBlock(std::size_t capacity);

    // Blocks in order; calls are read from `front_` (null when empty) and
    // added at the back of `last_`.
    Block* first_ = nullptr;
    Block* last_ = nullptr;
    std::byte* front_ = nullptr;
    // The last call's header; null when empty.
    std::byte* back_ = nullptr;
    std::size_t bytes_ = 0;
    // A block kept for the next call that needs one: one taken for a call
    // whose making threw, or the last one emptied.
    Block* spare_ = nullptr;
};

}  // namespace Corvelin::MotionControl::Threading
