/*
 * Checks that a shared word is published whole, by racing one storing thread against several
 * readers. Each stored word repeats a single byte four times, so a mix of two stores shows.
 */
#include "support/tornreads.h"

#include <atomic>
#include <thread>
#include <vector>

namespace Corvelin::MotionControl::Testing {

int CountTornReads(const std::function<void(std::uint8_t)>& store,
                   const std::function<std::optional<std::uint32_t>()>& read, std::uint8_t count, int readers) {
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread storer([&] {
        // The counter is wider than count: an 8-bit one would wrap at 255 and never end the loop.
        for (unsigned i = 1; i <= count; ++i) {
            store(static_cast<std::uint8_t>(i));
        }
        done = true;
    });
    std::vector<std::thread> threads;
    for (int r = 0; r < readers; ++r) {
        threads.emplace_back([&] {
            while (!done) {
                const std::optional<std::uint32_t> value = read();
                // 0x02020201 fails, since its low byte gives 0x01010101. Zero would pass that
                // comparison, so it is tested separately.
                if (value && (*value == 0 || *value != (*value & 0xFFU) * 0x01010101U)) {
                    ++torn;
                }
            }
        });
    }
    storer.join();
    for (std::thread& thread : threads) {
        thread.join();
    }
    return torn;
}

}  // namespace Corvelin::MotionControl::Testing
