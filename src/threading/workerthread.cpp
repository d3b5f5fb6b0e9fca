#include "threading/workerthread.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "threading/applicationcallback.h"
#include "threading/callbackcalls.h"
#include "threading/handedoffwork.h"

// The C++ runtime's registration of an exit or unload handler, and this
// library's own handle for it.
extern "C" int __cxa_atexit(void (*function)(void*), void* argument, void* dso);
extern "C" __attribute__((visibility("hidden"))) void* __dso_handle;

namespace Corvelin::MotionControl::Threading {

namespace {

// The run a body thread belongs to. Lets the void* overload's bodies, which
// call back through their WorkerThread, address their own run's flags rather
// than those of a later run started after they were left to end.
struct RunningBody {
    const WorkerThread* owner = nullptr;
    std::shared_ptr<WorkerContext> context;
};

thread_local RunningBody runningBody;

// Null but in the tests that start a body late (SetBodyStartDelay).
std::atomic<WorkerThread::BodyStartDelay> g_bodyStartDelay{nullptr};

enum class Severity { Warning, Error };

void Log(const std::shared_ptr<IThreadLog>& logger, Severity severity, const std::string& text) {
    if (!logger) {
        return;
    }
    if (severity == Severity::Warning) {
        logger->LogThreadWarning(text);
    } else {
        logger->LogThreadError(text);
    }
}

std::string LimitText(std::chrono::milliseconds limit) { return std::to_string(limit.count()); }

// When each spaced line was last told, for each kind of worker.
struct SpacedLines {
    std::mutex mutex;
    std::map<std::pair<int, std::string>, std::chrono::steady_clock::time_point> toldAt;
    // The last start that never got its thread, and its worker's kind.
    std::optional<std::chrono::steady_clock::time_point> unmadeAt;
    std::string unmadeKind;
};

// Never destroyed: a worker may start or stop during the exit.
SpacedLines& Spaced() {
    static auto* const lines = new SpacedLines();
    return *lines;
}

// Every body runs as a call of this registry, keyed by its context, so that
// a stop waiting for it takes part in the rings of waits that
// CallbackCalls knows. Never destroyed, as those.
CallbackCalls& Bodies() {
    static auto* const bodies = new CallbackCalls();
    return *bodies;
}

CallbackCalls::Key KeyOf(const std::shared_ptr<WorkerContext>& context) {
    return CallbackCalls::KeyOf(context.get());
}

// The threads of bodies whose stop did not wait for them to end (a stop on
// the body's own thread, one the body waits for through a ring, a body past
// the stop limit, a thread not yet begun when a stop came): each is
// joined once its body has returned, by a later stop, by the wait for
// handed-off work (HandedOffWork) or at exit (or unload). Never destroyed:
// a body still under way at exit is left running, never joined, nor
// destroyed unjoined.
class LeftBodies {
public:
    static LeftBodies& Get() {
        static auto* const left = [] {
            HandedOffWork::Register([]() noexcept { return Get().JoinAll(); });
            return new LeftBodies();
        }();
        return *left;
    }

    // Lists `thread` (its body is still under way) after joining the bodies
    // that have returned by now. Without room to list it, it is detached.
    void Add(std::thread thread, std::shared_ptr<WorkerContext> context) {
        std::lock_guard lock(mutex_);
        JoinReturned();
        try {
            threads_.reserve(threads_.size() + 1);
        } catch (...) {
            thread.detach();
            return;
        }
        // A body that stopped itself last (a simulated controller freed on
        // its own tick thread) would otherwise stay unjoined at exit, which
        // the thread sanitizer reports as a leak.
        // Tied to this library (its __dso_handle), so that it runs when the
        // library is unloaded, or at exit if it never is: a plain atexit
        // handler, which a sanitizer's interceptor may keep apart from the
        // library, would be called at exit after an unload.
        if (registeredIn_.load() == 0 && __cxa_atexit(&JoinReturnedAtExit, nullptr, &__dso_handle) == 0) {
            registeredIn_.store(::getpid());
        }
        threads_.push_back({std::move(thread), std::move(context), ::getpid()});
    }

    // Joins every listed body but the calling thread's own, waiting for
    // those still under way; whether it joined any.
    bool JoinAll() {
        std::vector<Entry> taken;
        {
            std::lock_guard lock(mutex_);
            taken.swap(threads_);
        }
        bool joined = false;
        for (auto& entry : taken) {
            if (entry.thread.get_id() == std::this_thread::get_id()) {
                Add(std::move(entry.thread), std::move(entry.context));
            } else {
                entry.thread.join();
                joined = true;
            }
        }
        return joined;
    }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<WorkerContext> context;
        // The process that started it: a forked child's copy of the list
        // names threads that do not run there.
        pid_t process;
    };

    // Not in a forked child: its copy of the lock may be held for good by
    // a thread that does not run there.
    static void JoinReturnedAtExit(void* /*unused*/) {
        LeftBodies& left = Get();
        if (left.registeredIn_.load() != ::getpid()) {
            return;
        }
        std::lock_guard lock(left.mutex_);
        left.JoinReturned();
    }

    // A returned body's thread only leaves its entry function: the join is
    // short.
    void JoinReturned() {
        const pid_t process = ::getpid();
        for (auto entry = threads_.begin(); entry != threads_.end();) {
            if (entry->process == process && entry->context->IsFinished() &&
                entry->thread.get_id() != std::this_thread::get_id()) {
                entry->thread.join();
                entry = threads_.erase(entry);
            } else {
                ++entry;
            }
        }
    }

    std::mutex mutex_;
    std::vector<Entry> threads_;
    // The process that registered the join at exit; 0 until then.
    std::atomic<pid_t> registeredIn_{0};
};

}  // namespace

bool WorkerThread::Told(SpacedLine line, const std::string& kind) {
    SpacedLines& lines = Spaced();
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(lines.mutex);
    try {
        const auto [told, first] = lines.toldAt.try_emplace({static_cast<int>(line), kind}, now);
        if (first) {
            return true;
        }
        if (now - told->second < LineSpacing) {
            return false;
        }
        told->second = now;
    } catch (...) {
        // No room to remember it: told, as a line too many beats none.
    }
    return true;
}

std::optional<std::string> WorkerThread::UnmadeSince(std::chrono::steady_clock::time_point since) {
    SpacedLines& lines = Spaced();
    std::lock_guard lock(lines.mutex);
    if (!lines.unmadeAt || *lines.unmadeAt < since) {
        return std::nullopt;
    }
    try {
        return lines.unmadeKind.empty() ? std::string("worker") : lines.unmadeKind;
    } catch (...) {
        return std::nullopt;
    }
}

void WorkerThread::NoteUnmade() const {
    std::string kind;
    {
        std::lock_guard lock(mutex_);
        kind = kind_;
    }
    SpacedLines& lines = Spaced();
    std::lock_guard lock(lines.mutex);
    lines.unmadeAt = std::chrono::steady_clock::now();
    lines.unmadeKind.swap(kind);
}

void WorkerThread::ResetLineSpacing() {
    SpacedLines& lines = Spaced();
    std::lock_guard lock(lines.mutex);
    lines.toldAt.clear();
}

WorkerThread::~WorkerThread() { Shutdown(); }

void WorkerThread::Initialize(std::shared_ptr<IThreadLog> logger, const char* kind) {
    std::lock_guard lock(mutex_);
    logger_ = std::move(logger);
    kind_ = kind != nullptr ? kind : "";
}

void WorkerThread::TellSpaced(SpacedLine line, const std::shared_ptr<IThreadLog>& logger, const std::string& text) const {
    if (!logger) {
        return;
    }
    std::string kind;
    {
        std::lock_guard lock(mutex_);
        kind = kind_;
    }
    if (!Told(line, kind)) {
        return;
    }
    const std::string named = kind.empty() ? text : text + " (" + kind + ")";
    Log(logger, line == SpacedLine::Unmade ? Severity::Error : Severity::Warning, named);
}

bool WorkerThread::Start(void (*function)(void*), void* argument) {
    if (function == nullptr) {
        return false;
    }
    return Start(Body([function, argument](WorkerContext&) { function(argument); }));
}

bool WorkerThread::Start(Body body) {
    if (!body) {
        return false;
    }
    const auto logger = Logger();
    const auto deadline = std::chrono::steady_clock::now() + StartLimit;
    const auto context = NewRun(logger);
    return context && MakeThread(context, std::move(body), deadline, logger) && AwaitEntry(context, deadline, logger);
}

std::shared_ptr<WorkerContext> WorkerThread::NewRun(const std::shared_ptr<IThreadLog>& logger) {
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) {
            // A fresh context per run: a body left to end from an earlier run
            // keeps its own, with its cancel flag still set. Made before the
            // thread, so a stop can reach a start still asking for one.
            try {
                context_ = std::make_shared<WorkerContext>();
                return context_;
            } catch (...) {
                // Told below, without the lock.
            }
        }
    }
    if (IsStarted()) {
        Log(logger, Severity::Warning, "Worker thread already started");
    } else {
        Log(logger, Severity::Error, "Unable to start new worker thread");
    }
    return nullptr;
}

// A refused start: the system may refuse a thread for a while (too many
// threads or too little memory on a loaded machine), so it is asked for
// again until the deadline, unless a stop comes first.
bool WorkerThread::MakeThread(const std::shared_ptr<WorkerContext>& context, Body body,
                              std::chrono::steady_clock::time_point deadline,
                              const std::shared_ptr<IThreadLog>& logger) {
    bool refusalTold = false;
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (context->IsCancelRequested()) {
                return false;
            }
            try {
                thread_ = std::thread(&WorkerThread::Run, this, context, body);
                return true;
            } catch (...) {
                // Thread creation or allocation failed; asked again below.
            }
        }
        if (!refusalTold) {
            refusalTold = true;
            TellSpaced(SpacedLine::Refused, logger,
                       "The system refused a worker thread: asking again for up to " + LimitText(StartLimit) +
                           " milliseconds");
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            NoteUnmade();
            TellSpaced(SpacedLine::Unmade, logger, "Unable to start new worker thread");
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (context->WaitFor(std::min(CreationRetryPause, left))) {
            return false;
        }
    }
}

bool WorkerThread::AwaitBegun(std::chrono::milliseconds limit) {
    const auto context = CurrentContext();
    if (!context || context->WaitForEntered(limit) || context->IsCancelRequested() || context->IsFinished()) {
        return true;
    }
    NoteUnmade();
    TellSpaced(SpacedLine::Unmade, Logger(), "Unable to start new worker thread");
    return false;
}

// A late or cancelled start: waits for the body to enter, or the deadline.
bool WorkerThread::AwaitEntry(const std::shared_ptr<WorkerContext>& context,
                              std::chrono::steady_clock::time_point deadline,
                              const std::shared_ptr<IThreadLog>& logger) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (context->WaitForEntered(left)) {
        return true;
    }
    // A stop made meanwhile (its owner letting go) is no failure to report.
    if (context->IsCancelRequested()) {
        Shutdown();
        return false;
    }
    if (context->IsFinished()) {
        Log(logger, Severity::Error, "Worker thread ended before it started");
        Shutdown();
        return false;
    }
    // The system begins the thread late (a loaded machine). Not waiting
    // for it any longer leaves the run this worker's: its body runs once
    // the thread begins, unless a stop comes first, so what depends on it
    // (a stream's reader or recovery, a timer) is not left undone for good.
    TellSpaced(SpacedLine::Late, logger,
               "Worker thread did not start within " + LimitText(StartLimit) + " milliseconds: it runs once it starts");
    return true;
}

void WorkerThread::Shutdown() {
    std::thread thread;
    std::shared_ptr<WorkerContext> context;
    {
        std::lock_guard lock(mutex_);
        context = context_;
        if (thread_.joinable()) {
            thread = std::move(thread_);
        }
    }
    if (!thread.joinable()) {
        // A start on another thread still trying to make its thread gives
        // up; a finished run's flag is set already.
        if (context) {
            context->RequestCancel();
        }
        return;
    }
    context->RequestCancel();

    if (thread.get_id() == std::this_thread::get_id()) {
        // Stopping from inside the body: it returns once the caller unwinds,
        // and is joined after.
        LeftBodies::Get().Add(std::move(thread), std::move(context));
        return;
    }
    // A body that has not begun is not waited for: if its thread begins
    // late, it finds the cancel flag set and returns before the body's first
    // instruction. Nor is one whose thread waits, directly or through a ring
    // of waits, for this one: it returns once that wait ends. Nor one past
    // the stop limit. Each is joined after.
    if (context->HasBegun() && !Bodies().WaitUntilNotCalledFor(KeyOf(context), StopLimit)) {
        Log(Logger(), Severity::Warning,
            "Worker thread's busy loop did not exit within " + LimitText(StopLimit) + " milliseconds");
        context->MarkExitedByOwner();
    }
    if (context->IsFinished()) {
        try {
            thread.join();
            return;
        } catch (...) {
            // Left to end below.
        }
    }
    LeftBodies::Get().Add(std::move(thread), std::move(context));
}

void WorkerThread::SetBodyStartDelay(BodyStartDelay delay) { g_bodyStartDelay.store(delay); }

void WorkerThread::RequestStop() {
    if (const auto context = CurrentContext()) {
        context->RequestCancel();
    }
}

bool WorkerThread::IsStarted() const {
    std::lock_guard lock(mutex_);
    return thread_.joinable();
}

bool WorkerThread::IsCancelRequested() const {
    const auto context = CurrentContext();
    return context && context->IsCancelRequested();
}

bool WorkerThread::IsWorkerEntered() const {
    const auto context = CurrentContext();
    return context && context->IsWorkerEntered();
}

bool WorkerThread::IsWorkerExited() const {
    const auto context = CurrentContext();
    return context && context->IsWorkerExited();
}

bool WorkerThread::IsWorkerRunning() const {
    const auto context = CurrentContext();
    return context && context->IsWorkerRunning();
}

bool WorkerThread::IsBodyThread() const noexcept { return runningBody.owner == this; }

void WorkerThread::NotifyWorkerEntered() {
    if (const auto context = CurrentContext()) {
        context->NotifyWorkerEntered();
    }
}

void WorkerThread::NotifyWorkerExited() {
    if (const auto context = CurrentContext()) {
        context->NotifyWorkerExited();
    }
}

bool WorkerThread::WaitFor(std::chrono::milliseconds timeout) const {
    if (const auto context = CurrentContext()) {
        return context->WaitFor(timeout);
    }
    // Never started: nothing can cancel the wait.
    std::this_thread::sleep_for(timeout);
    return false;
}

std::stop_token WorkerThread::CurrentThreadStopToken() {
    // An application callback's calls wait as on any thread: the worker
    // running it is stopped when the callback closes the device that owns
    // it, and the callback's reopen must not then give up at once.
    if (ApplicationCallback::IsRunning()) {
        return {};
    }
    return runningBody.context ? runningBody.context->GetStopToken() : std::stop_token();
}

void WorkerThread::Run(const WorkerThread* owner, std::shared_ptr<WorkerContext> context, Body body) {
    if (const auto delay = g_bodyStartDelay.load()) {
        delay(*context);
    }
    // owner only tags the run; it may be destroyed while the body runs.
    runningBody = {owner, context};
    const CallbackCalls::Call running(Bodies(), KeyOf(context));
    // A run stopped before its thread began is over: its owner has moved
    // on, and this thread is joined later. The claim makes sure a stop
    // either waits for the body or finds it will never run.
    if (context->TryBegin()) {
        try {
            body(*context);
        } catch (...) {
            // An escaping exception would terminate the process (the thread
            // entry point of every worker: see core/resultcode.h).
        }
    }
    // Drop what the body captured before the owner may join and move on.
    body = nullptr;
    runningBody = {};
    context->MarkFinished();
}

std::shared_ptr<WorkerContext> WorkerThread::CurrentContext() const {
    if (runningBody.owner == this) {
        return runningBody.context;
    }
    std::lock_guard lock(mutex_);
    return context_;
}

std::shared_ptr<IThreadLog> WorkerThread::Logger() const {
    std::lock_guard lock(mutex_);
    return logger_;
}

}  // namespace Corvelin::MotionControl::Threading
