#include "threading/workerthread.h"

#include <string>
#include <utility>

namespace Corvelin::MotionControl::Threading {

namespace {

// The run a body thread belongs to. Lets the void* overload's bodies, which
// call back through their WorkerThread, address their own run's flags rather
// than those of a later run started after they were detached.
struct RunningBody {
    const WorkerThread* owner = nullptr;
    std::shared_ptr<WorkerContext> context;
};

thread_local RunningBody runningBody;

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

}  // namespace

WorkerThread::~WorkerThread() { Shutdown(); }

void WorkerThread::Initialize(std::shared_ptr<IThreadLog> logger) {
    std::lock_guard lock(mutex_);
    logger_ = std::move(logger);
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
    std::shared_ptr<WorkerContext> context;
    bool alreadyStarted = false;
    bool created = false;
    {
        std::lock_guard lock(mutex_);
        if (thread_.joinable()) {
            alreadyStarted = true;
        } else {
            // A fresh context per run: a detached body from an earlier run
            // keeps its own, with its cancel flag still set.
            try {
                context = std::make_shared<WorkerContext>();
                context_ = context;
                thread_ = std::thread(&WorkerThread::Run, this, context, std::move(body));
                created = true;
            } catch (...) {
                // Thread creation or allocation failed; reported below.
            }
        }
    }
    if (alreadyStarted) {
        Log(logger, Severity::Warning, "Worker thread already started");
        return false;
    }
    if (!created) {
        Log(logger, Severity::Error, "Unable to start new worker thread");
        return false;
    }
    if (!context->WaitForEntered(StartLimit)) {
        Log(logger, Severity::Error,
            "Worker thread did not start within " + LimitText(StartLimit) + " milliseconds");
        Shutdown();
        return false;
    }
    return true;
}

void WorkerThread::Shutdown() {
    std::thread thread;
    std::shared_ptr<WorkerContext> context;
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) {
            return;
        }
        thread = std::move(thread_);
        context = context_;
    }
    context->RequestCancel();

    if (thread.get_id() == std::this_thread::get_id()) {
        // Stopping from inside the body: it returns once the caller unwinds.
        thread.detach();
        return;
    }
    // A body that never entered is not waited for (Start has already waited
    // for it); it finds the cancel flag set if it enters late.
    if (context->IsWorkerEntered() && !context->WaitForFinished(StopLimit)) {
        Log(Logger(), Severity::Warning,
            "Worker thread's busy loop did not exit within " + LimitText(StopLimit) + " milliseconds");
        context->MarkExitedByOwner();
    }
    if (context->IsFinished()) {
        try {
            thread.join();
            return;
        } catch (...) {
            // Fall through to detach.
        }
    }
    if (thread.joinable()) {
        thread.detach();
    }
}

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
    return runningBody.context ? runningBody.context->GetStopToken() : std::stop_token();
}

void WorkerThread::Run(const WorkerThread* owner, std::shared_ptr<WorkerContext> context, Body body) {
    // owner only tags the run; it may be destroyed while the body runs.
    runningBody = {owner, context};
    try {
        body(*context);
    } catch (...) {
        // An escaping exception would terminate the process (the thread
        // entry point of every worker: see core/resultcode.h).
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
