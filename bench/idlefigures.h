#pragma once

#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace ZorvBench {

// What the whole process costs while the benchmark thread sleeps: the CPU
// of every thread, as a percentage of one core, and the context switches
// (the sleeping benchmark thread itself accounts for one or two).
struct IdleFigures {
    double cpuPercent = 0;
    long contextSwitches = 0;

    // Lets what opening started settle (half a second), then sleeps for
    // `idle` and measures it. Benchmark thread only; blocks for the time.
    static IdleFigures Measure(std::chrono::seconds idle) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double cpuStart = ProcessSeconds();
        const long switchesStart = ContextSwitches();
        const auto idleStart = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(idle);
        const std::chrono::duration<double> slept = std::chrono::steady_clock::now() - idleStart;
        return {100.0 * (ProcessSeconds() - cpuStart) / slept.count(), ContextSwitches() - switchesStart};
    }

private:
    static double ProcessSeconds() {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
    static long ContextSwitches() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_nvcsw + usage.ru_nivcsw;
    }
};

}  // namespace ZorvBench
