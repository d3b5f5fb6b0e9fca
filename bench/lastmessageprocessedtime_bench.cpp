#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "devices/features/framework/lastmessageprocessedtime.h"

namespace {

using Corvelin::MotionControl::Devices::Features::LastMessageProcessedTime;
using Clock = std::chrono::steady_clock;

// A request stamped on one thread and answered by a stamp from another: the
// time a waiting command needs to notice a reply that has just been
// processed. It should be a few microseconds, not a polling period.
void BM_ReplyWakesWaitingCommand(benchmark::State& state) {
    LastMessageProcessedTime request;
    LastMessageProcessedTime reply;
    std::atomic<bool> done{false};

    std::thread responder([&] {
        auto seen = Clock::time_point{};
        while (!done.load()) {
            if (request.WaitUntilLaterThan(seen, Clock::now() + std::chrono::milliseconds(100))) {
                seen = request.Get();
                reply.Set(Clock::now());
            }
        }
    });

    for (auto _ : state) {
        const auto sentAt = Clock::now();
        request.Set(sentAt);
        benchmark::DoNotOptimize(reply.WaitUntilLaterThan(sentAt, sentAt + std::chrono::seconds(5)));
    }

    done.store(true);
    request.Set(Clock::now());
    responder.join();
}
BENCHMARK(BM_ReplyWakesWaitingCommand)->UseRealTime();

}  // namespace
