#pragma once

// The fake controllers of a benchmark in a process of their own, so that
// their threads and memory are not counted with the measured process's.
// Called on the benchmark's thread; the child never returns.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>

struct ControllerChild {
    pid_t pid = -1;
    // To the child (its `in`) and from it (its `out`); owned by the caller,
    // who ends both with EndControllerChild.
    FILE* command = nullptr;
    FILE* answer = nullptr;
};

// Forks a child that runs `run(in, out)`, which must not return. False, with
// the benchmark skipped for the reason, when no pipe or no child was made.
template <typename Run>
bool StartControllerChild(benchmark::State& state, Run&& run, ControllerChild& child) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
        state.SkipWithError("no pipe");
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        state.SkipWithError("no fork");
        return false;
    }
    if (pid == 0) {
        close(toChild[1]);
        close(fromChild[0]);
        run(fdopen(toChild[0], "r"), fdopen(fromChild[1], "w"));
    }
    close(toChild[0]);
    close(fromChild[1]);
    child.pid = pid;
    child.command = fdopen(toChild[1], "w");
    child.answer = fdopen(fromChild[0], "r");
    return true;
}

// Ends the child's input, which ends it, and waits for it.
inline void EndControllerChild(ControllerChild& child) {
    std::fclose(child.command);
    std::fclose(child.answer);
    int status = 0;
    waitpid(child.pid, &status, 0);
}
