#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "threading/heldcalls.h"

namespace Corvelin::MotionControl::Threading {

// Small calls held back one after another, kept together as one held call
// (see HeldCalls): each is only the bytes its owner's run reads (a received
// packet, a notification's parameters), back to back in the batch's tail.
// A stream whose callbacks fall behind holds tens of thousands of statuses,
// each raising a call of each kind registered; held so, a status costs
// about what its packet and its notifications say, not a call's header and
// capture for each callback kind.
//
// Add joins a call to the last call of a queue when that is a batch with
// room left in its block and a place for the call's owner, else holds a new
// batch; a batch moved in right behind another (a thread's calls handed to
// a delivery) joins it the same way (JoinInto). So calls keep their order,
// and a batch stands for each call in it: one that is left out counts them
// all (HeldCalls::FrontCalls). Batches are always held as calls that may be
// left out.
//
// An owner is what runs a call: `run(target, words, payload)`, with the
// owner's `target` (kept alive by the batch while it holds calls of it) and
// the two `words` it was added with (the numbers of the callbacks
// registered then, say). Calls join only calls of owners alike in all
// three, or a batch with an owner's place free.
//
// One thread at a time, as HeldCalls. Add may throw std::bad_alloc (nothing
// is changed then); a run must not throw.
class HeldBatch {
public:
    using Words = std::array<std::uint64_t, 2>;
    using Run = void (*)(void* target, const Words& words, const std::byte* payload, std::size_t length);

    // Holds, at the back of `calls`, a call of the owner (`target`, `run`,
    // `words`) whose payload is `head` followed by `body`.
    template <typename Target>
    static void Add(HeldCalls& calls, const std::shared_ptr<Target>& target, Run run, const Words& words,
                    std::span<const std::byte> head, std::span<const std::byte> body) {
        AddFor(calls, target.get(), [&target] { return std::shared_ptr<void>(target); }, run, words, head, body);
    }
    // Runs such a call now, where nothing is held back.
    static void RunNow(void* target, Run run, const Words& words, std::span<const std::byte> head,
                       std::span<const std::byte> body);

    HeldBatch() noexcept = default;
    HeldBatch(HeldBatch&& other) noexcept = default;
    HeldBatch& operator=(HeldBatch&&) = delete;
    ~HeldBatch() = default;

    // Runs each call, in order.
    void operator()();
    // Takes `call`, moved in right behind `back` (the last call of `to`),
    // into `back`: false, with nothing changed, when its block has no room
    // or the two have more owners than a batch keeps.
    static bool JoinInto(HeldCalls& to, HeldBatch& back, HeldBatch& call) noexcept;

    // The most owners one batch keeps: the packet callbacks and the
    // notification callbacks of a device, or of two sharing a stream.
    static constexpr std::size_t MostOwners = 4;

private:
    struct Owner {
        std::shared_ptr<void> target;
        Run run = nullptr;
        Words words{};
    };
    // Where `target`, `run`, `words` are kept in this batch, or the free
    // place they would take; MostOwners when neither.
    std::size_t PlaceOf(const void* target, Run run, const Words& words) const noexcept;
    template <typename MakeTarget>
    static void AddFor(HeldCalls& calls, const void* target, MakeTarget&& makeTarget, Run run, const Words& words,
                       std::span<const std::byte> head, std::span<const std::byte> body);
    // What a call of `payload` bytes takes in a tail.
    static std::size_t EntryBytes(std::size_t payload) noexcept;
    // Writes a call's owner place and payload at `at`; the bytes written.
    static std::size_t WriteEntry(std::byte* at, std::size_t owner, std::span<const std::byte> head,
                                  std::span<const std::byte> body) noexcept;

    std::array<Owner, MostOwners> owners_;
    // The tail's bytes written, and the calls they hold.
    std::uint32_t used_ = 0;
    std::uint32_t calls_ = 0;
};

template <typename MakeTarget>
void HeldBatch::AddFor(HeldCalls& calls, const void* target, MakeTarget&& makeTarget, Run run, const Words& words,
                       std::span<const std::byte> head, std::span<const std::byte> body) {
    const std::size_t payload = head.size() + body.size();
    const std::size_t need = EntryBytes(payload);
    if (HeldBatch* const back = calls.Back<HeldBatch>(); back != nullptr && back->calls_ + 1 < HeldCalls::MostCalls) {
        const std::size_t place = back->PlaceOf(target, run, words);
        if (place < MostOwners) {
            const std::size_t room = calls.BackTailBytes() - back->used_;
            if (room >= need || calls.GrowBack(need - room)) {
                if (back->owners_[place].run == nullptr) {
                    // Copying a shared_ptr never throws.
                    back->owners_[place] = Owner{makeTarget(), run, words};
                }
                back->used_ += static_cast<std::uint32_t>(
                    WriteEntry(HeldCalls::TailOf(back) + back->used_, place, head, body));
                ++back->calls_;
                calls.AddBackCalls(1);
                return;
            }
        }
    }
    HeldBatch batch;
    batch.owners_[0] = Owner{makeTarget(), run, words};
    HeldBatch* const held = calls.PushWithTail(std::move(batch), need, 0, true);
    held->used_ = static_cast<std::uint32_t>(WriteEntry(HeldCalls::TailOf(held), 0, head, body));
    held->calls_ = 1;
}

}  // namespace Corvelin::MotionControl::Threading
