/*
 * Packs many small calls into the tail of one held call and runs them again in the order they were
 * added. An entry names its owner by a one-byte index into the batch's table, so target, function
 * and words are stored once per owner rather than once per call. Writing, running and joining all
 * rely on the same entry layout: a second batch is appended by copying its bytes whole and then
 * renumbering the owners in them.
 */
#include "threading/heldbatch.h"

#include <cstring>
#include <vector>

namespace Corvelin::MotionControl::Threading {

namespace {

// An entry: its owner's place, its payload's length (one byte below
// LongLength, else that byte and four), then the payload.
constexpr std::size_t LongLength = 0xFF;

struct Entry {
    std::size_t owner;
    const std::byte* payload;
    std::size_t length;
    // The bytes the entry takes.
    std::size_t bytes;
};

// Entries lie back to back at any address, so the long length is copied out rather than read
// through a pointer. A 10-byte payload starts 2 bytes in and its entry takes 12; a 300-byte one
// starts 6 bytes in and takes 306.
Entry ReadEntry(const std::byte* at) noexcept {
    Entry entry{static_cast<std::size_t>(at[0]), nullptr, static_cast<std::size_t>(at[1]), 2};
    if (entry.length == LongLength) {
        std::uint32_t length = 0;
        std::memcpy(&length, at + 2, sizeof(length));
        entry.length = length;
        entry.bytes += sizeof(length);
    }
    entry.payload = at + entry.bytes;
    entry.bytes += entry.length;
    return entry;
}

}  // namespace

// Must agree with WriteEntry to the byte, since Add makes room by this figure: a payload of 254
// takes 256 bytes, one of 255 takes 261.
std::size_t HeldBatch::EntryBytes(std::size_t payload) noexcept {
    return 2 + (payload >= LongLength ? sizeof(std::uint32_t) : 0) + payload;
}

std::size_t HeldBatch::WriteEntry(std::byte* at, std::size_t owner, std::span<const std::byte> head,
                                  std::span<const std::byte> body) noexcept {
    const std::size_t payload = head.size() + body.size();
    std::size_t written = 0;
    at[written++] = static_cast<std::byte>(owner);
    if (payload >= LongLength) {
        at[written++] = static_cast<std::byte>(LongLength);
        const auto length = static_cast<std::uint32_t>(payload);
        std::memcpy(at + written, &length, sizeof(length));
        written += sizeof(length);
    } else {
        at[written++] = static_cast<std::byte>(payload);
    }
    if (!head.empty()) {
        std::memcpy(at + written, head.data(), head.size());
        written += head.size();
    }
    if (!body.empty()) {
        std::memcpy(at + written, body.data(), body.size());
        written += body.size();
    }
    return written;
}

// Owners fill the table from the front and are not taken out singly, so no match can lie beyond
// the first free place. Callers tell a match from a free place by whether its run is null.
std::size_t HeldBatch::PlaceOf(const void* target, Run run, const Words& words) const noexcept {
    for (std::size_t place = 0; place < MostOwners; ++place) {
        const Owner& owner = owners_[place];
        if (owner.run == nullptr ||
            (owner.target.get() == target && owner.run == run && owner.words == words)) {
            return place;
        }
    }
    return MostOwners;
}

void HeldBatch::RunNow(void* target, Run run, const Words& words, std::span<const std::byte> head,
                       std::span<const std::byte> body) {
    // With one part empty the other is passed on uncopied; with both empty the run is still
    // called, with length 0.
    if (head.empty() || body.empty()) {
        const std::span<const std::byte> payload = head.empty() ? body : head;
        run(target, words, payload.data(), payload.size());
        return;
    }
    // Rare (nothing held back): one piece for the run to read.
    std::vector<std::byte> payload(head.begin(), head.end());
    payload.insert(payload.end(), body.begin(), body.end());
    run(target, words, payload.data(), payload.size());
}

void HeldBatch::operator()() {
    const std::byte* at = HeldCalls::TailOf(this);
    // The end comes from used_, not from the size of the tail, which may be rounded up and finish
    // in bytes that hold no entry.
    const std::byte* const end = at + used_;
    while (at < end) {
        const Entry entry = ReadEntry(at);
        Owner& owner = owners_[entry.owner];
        owner.run(owner.target.get(), owner.words, entry.payload, entry.length);
        at += entry.bytes;
    }
}

bool HeldBatch::JoinInto(HeldCalls& to, HeldBatch& back, HeldBatch& call) noexcept {
    // The header's count of calls is capped, so a larger sum would be counted short when the batch
    // is left out.
    if (back.calls_ + call.calls_ >= HeldCalls::MostCalls) {
        return false;
    }
    // Where each of the call's owners goes in `back`: to an owner alike, or
    // to the next free place. A batch's owners differ from one another.
    std::array<std::size_t, MostOwners> places{};
    std::array<bool, MostOwners> fresh{};
    std::size_t next = 0;
    while (next < MostOwners && back.owners_[next].run != nullptr) {
        ++next;
    }
    for (std::size_t from = 0; from < MostOwners && call.owners_[from].run != nullptr; ++from) {
        const Owner& owner = call.owners_[from];
        std::size_t place = back.PlaceOf(owner.target.get(), owner.run, owner.words);
        if (place >= MostOwners || back.owners_[place].run == nullptr) {
            if (next == MostOwners) {
                return false;
            }
            // PlaceOf would name the same free place for each new owner, as `back` is not yet
            // changed; `next` keeps them apart. With A, B in `back` and B, C in `call`, the places
            // become 1 and 2.
            place = next++;
            fresh[from] = true;
        }
        places[from] = place;
    }
    const std::size_t room = to.BackTailBytes() - back.used_;
    // The last step that can fail: owners and bytes change only after it, so that false leaves
    // both batches as they were.
    if (room < call.used_ && !to.GrowBack(call.used_ - room)) {
        return false;
    }
    for (std::size_t from = 0; from < MostOwners; ++from) {
        if (fresh[from]) {
            back.owners_[places[from]] = std::move(call.owners_[from]);
        }
    }
    std::byte* out = HeldCalls::TailOf(&back) + back.used_;
    std::memcpy(out, HeldCalls::TailOf(&call), call.used_);
    // Each entry names its owner by its place: renamed where it moved.
    for (const std::byte* const end = out + call.used_; out < end;) {
        const Entry entry = ReadEntry(out);
        // Only the owner byte changes, so the length read just before still leads to the next
        // entry.
        out[0] = static_cast<std::byte>(places[entry.owner]);
        out += entry.bytes;
    }
    back.used_ += call.used_;
    back.calls_ += call.calls_;
    to.AddBackCalls(call.calls_);
    return true;
}

}  // namespace Corvelin::MotionControl::Threading
