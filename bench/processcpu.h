#pragma once

#include <benchmark/benchmark.h>

#include <ctime>

// The CPU every thread of the process spends while a benchmark's loop runs
// (the caller, the library's reader and worker threads, a loopback peer),
// per iteration in microseconds: what a wait that spins or a worker that
// formats costs, which the caller's own CPU time does not show. Start it
// right before the loop; Report after it, and after any draining that
// belongs to the measured work.
class ProcessCpuMeter {
public:
    ProcessCpuMeter() : start_(Now()) {}

    void Report(benchmark::State& state, const char* counter = "process_cpu_us") const {
        if (state.iterations() == 0) {
            return;
        }
        state.counters[counter] = (Now() - start_) * 1e6 / static_cast<double>(state.iterations());
    }

private:
    static double Now() {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    double start_;
};
