#include "threading/heldbatch.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Corvelin::MotionControl::Threading {
namespace {

// What the calls ran, in order: each as its owner's name, its words and its
// payload.
struct Ran {
    std::vector<std::string> calls;
};

struct Target {
    std::string name;
    Ran* ran;
};

void Record(void* target, const HeldBatch::Words& words, const std::byte* payload, std::size_t length) {
    auto& owner = *static_cast<Target*>(target);
    owner.ran->calls.push_back(owner.name + "/" + std::to_string(words[0]) + "," + std::to_string(words[1]) + "/" +
                               std::string(reinterpret_cast<const char*>(payload), length));
}

// Runs every call of `calls`, in order; the calls they stood for.
std::size_t RunAll(HeldCalls& calls) {
    std::size_t stoodFor = 0;
    while (!calls.empty()) {
        stoodFor += calls.FrontCalls();
        calls.RunFront();
    }
    return stoodFor;
}

std::span<const std::byte> BytesOf(const std::string& text) { return std::as_bytes(std::span(text)); }

// Calls of five owners (more than a batch keeps), with payloads of every
// length a batch writes in either form (up to 254 bytes in one length byte,
// longer in five), in a head, a body or both, some joining the batch
// before them where they were added and some only where their queue was
// moved behind another (one at a time or all at once): each runs once, in
// order, with its own owner's target, words and payload; the batches stand
// for every call in them; each target is kept while calls of it are held,
// and let go of once they have run.
TEST(HeldBatchTest, CallsRunInOrderWithTheirOwnersWhereverTheyJoin) {
    Ran ran;
    std::vector<std::shared_ptr<Target>> targets;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        targets.push_back(std::make_shared<Target>(Target{name, &ran}));
    }
    const std::vector<std::size_t> lengths{0, 1, 20, 254, 255, 256, 300, 5000};
    std::vector<std::string> expected;
    HeldCalls held;
    HeldCalls adding;
    for (std::size_t call = 0; call < 3000; ++call) {
        // Mostly two owners taking turns; now and then others, and words
        // that differ (a callback registered since).
        const std::size_t owner = call % 97 == 0 ? call / 97 % 5 : call % 2;
        const HeldBatch::Words words{owner + (call > 1500 ? 1 : 0), 7};
        const std::string payload(lengths[call % lengths.size()] / (call % 3 + 1),
                                  static_cast<char>('A' + static_cast<int>(call % 26)));
        const std::size_t split = payload.size() * (call % 4) / 3;
        const std::string head = payload.substr(0, std::min(split, payload.size()));
        const std::string body = payload.substr(head.size());
        HeldBatch::Add(adding, targets[owner], &Record, words, BytesOf(head), BytesOf(body));
        expected.push_back(targets[owner]->name + "/" + std::to_string(words[0]) + ",7/" + payload);
        if (call % 5 == 4) {
            adding.MoveAllTo(held);
        } else if (call % 7 == 6) {
            while (!adding.empty()) {
                adding.MoveFrontTo(held);
            }
        }
    }
    adding.MoveAllTo(held);
    EXPECT_GT(targets[0].use_count(), 1);
    EXPECT_EQ(RunAll(held), expected.size());
    EXPECT_EQ(ran.calls, expected);
    for (const auto& target : targets) {
        EXPECT_EQ(target.use_count(), 1) << target->name;
    }
}

// Calls held one after another in a queue (a stream's reader reading many
// statuses at once), or handed over one at a time, each in a queue of its
// own, behind one another (a stream reading one status at a time hands
// what it raised to its delivery): either way each costs what it says and a
// few bytes, not a call's header and owner; and dropped unrun, they let go
// of their owners.
TEST(HeldBatchTest, CallsHeldOrHandedOverOneAtATimeCostWhatTheySay) {
    Ran ran;
    const auto target = std::make_shared<Target>(Target{"a", &ran});
    const auto other = std::make_shared<Target>(Target{"b", &ran});
    constexpr std::size_t Calls = 2000;
    constexpr std::size_t Payload = 20;
    const std::string payload(Payload, 'x');
    for (const bool handedOver : {false, true}) {
        HeldCalls held;
        for (std::size_t call = 0; call < Calls; ++call) {
            const auto& owner = call % 2 == 0 ? target : other;
            if (!handedOver) {
                HeldBatch::Add(held, owner, &Record, {1, 2}, {}, BytesOf(payload));
                continue;
            }
            HeldCalls one;
            HeldBatch::Add(one, owner, &Record, {1, 2}, {}, BytesOf(payload));
            one.MoveAllTo(held);
        }
        EXPECT_LE(held.Bytes() / Calls, Payload + 8) << (handedOver ? "handed over" : "held");
        EXPECT_GT(target.use_count(), 1);
    }
    EXPECT_EQ(target.use_count(), 1);
    EXPECT_EQ(other.use_count(), 1);
    EXPECT_TRUE(ran.calls.empty());
}

// Where nothing is held back, a call runs at once with its payload in one
// piece.
TEST(HeldBatchTest, ACallRunNowReadsItsHeadAndBodyAsOne) {
    Ran ran;
    Target target{"a", &ran};
    const std::string head = "head";
    const std::string body = "body";
    HeldBatch::RunNow(&target, &Record, {3, 4}, BytesOf(head), BytesOf(body));
    HeldBatch::RunNow(&target, &Record, {3, 4}, {}, BytesOf(body));
    EXPECT_EQ(ran.calls, (std::vector<std::string>{"a/3,4/headbody", "a/3,4/body"}));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Threading
