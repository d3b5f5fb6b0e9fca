#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "logging/ifilelogger.h"
#include "logging/iloggingenumconverter.h"
#include "logging/ilogginghandlerremoval.h"
#include "logging/iloggingservice.h"
#include "settings/igetsetting.h"
#include "threading/workerthread.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Logging {

// The system's one logging service. Each AddTextToLog becomes a log item
// that goes to the console (SemiStructured or JSON, "logging.consoleOutput.*"),
// to the log file (through the file logger) and to the application callbacks
// whose level and category filter accept it (always as JSON).
//
// Between Start and Stop, with "logging.interval" above 0, items are queued
// and a worker thread writes them out once per interval, so callers pay only
// for making the item. Otherwise (before Start, after Stop, interval 0) each
// item is written at once on the caller's thread. Stop wakes the worker at
// once and writes out everything still queued before it returns: no queued
// line is lost, and items keep the order they were logged in. Stop hands
// the callbacks the lines still waiting for them for StopHandOverLimit at
// most, on its own thread; what they have not taken by then is counted in
// its last "fell behind" Warning, which they get before it returns. No
// callback is called by the service's threads once Stop has returned.
//
// Callbacks are called over a snapshot of the registrations, each looked up
// again just before its call, so a callback may register or unregister
// handlers, itself included. A callback may call the library: the lines its
// calls log on its thread go to the console and the file but to no callback.
// Lines that other threads log because of those calls (a stream's reader
// for the reply to a write, say) reach the callbacks as any line does.
// A thread that runs no application code (a stream's reader, a timer)
// never calls a callback: the lines it has the callbacks get (while
// written at once) are handed to them on a thread of the service's own,
// started by the first hand-over and ended by Stop, never behind a stream's
// callbacks, at most once per 10 ms so that one wake-up takes a stream's
// many lines; they are bounded as any line waiting for the callbacks is.
// Any other thread handing lines over (an application's, at its call's
// end) takes only those waiting when it began and leaves the rest to that
// thread, so a callback whose calls make a reader log feeds itself there,
// never on the thread whose call began it.
//
// The lines waiting for the outputs are bounded: at most QueueLines lines
// (QueueBytes of texts) queued or being written, and at most DeliveryLines
// (DeliveryBytes) waiting for the callbacks, one per callback a line goes
// to. A line that finds no room is left out and counted, never waited for;
// Information lines are left out once only the last eighth of the room is
// free, which stays for more severe ones. Once there is room again a
// Warning beginning "Log outputs fell behind:" gives the count (and the
// count of each category): in every output for lines left out of the
// queue, in the console and the callbacks for lines left out only of the
// callbacks. Such Warnings come at most once per LeftOutReportInterval (the
// first at once), each counting every line left out and not yet told, so
// a lasting overload does not fill the console; when both kinds wait, the
// one not told last goes first. A callback gets such a Warning ahead of
// the lines still waiting for it, so it is told while it falls behind.
// Stop tells what is still untold, so the counts add up to the lines
// logged.
//
// A service of the queue writes the lines queued when it begins, no more,
// then hands the callbacks their lines (for one interval at most, the rest
// after the next service, so that a slow callback holds up neither the
// other outputs nor the Warnings' clock) and closes the file; a backlog of
// lines queued meanwhile starts the next service at once.
class LoggingManager final : public ILoggingService, public ILoggingEnumConverter, public ILoggingHandlerRemoval {
public:
    static constexpr std::size_t QueueLines = 32768;
    static constexpr std::size_t QueueBytes = 16 * 1024 * 1024;
    static constexpr std::size_t DeliveryLines = 32768;
    static constexpr std::size_t DeliveryBytes = 16 * 1024 * 1024;
    // Queued lines that wake the worker before its interval ends.
    static constexpr std::size_t BacklogLines = 4096;
    // The least time between two "Log outputs fell behind:" Warnings.
    static constexpr std::chrono::milliseconds LeftOutReportInterval{10000};
    // The longest Stop hands the callbacks the lines still waiting for
    // them; the rest are counted in its last "fell behind" Warning.
    static constexpr std::chrono::milliseconds StopHandOverLimit{1000};

    LoggingManager(std::shared_ptr<Settings::IGetSetting> settings, std::shared_ptr<IFileLogger> fileLogger,
                   std::shared_ptr<Utilities::IStringUtilities> stringUtilities);
    // Stops the worker and writes out the queue first.
    ~LoggingManager() override;

    LoggingManager(const LoggingManager&) = delete;
    LoggingManager& operator=(const LoggingManager&) = delete;

    // 12 for level None or Unknown or category Unknown, 9 when the item
    // cannot be made (clock unreadable, no memory), else 0.
    ResultCode AddTextToLog(LogLevel level, LogCategory category, const std::string& message) override;

    // Answers from a mask kept up to date as outputs change (console and
    // file levels at Start, handlers as they come and go): no lock, no
    // allocation. Inside a callback the handlers do not count. False for
    // level None or Unknown and category Unknown.
    bool IsLogged(LogLevel level, LogCategory category) override;
    // Nothing is made when no output takes the item. Otherwise the item is
    // made with the caller's timestamp, and its message is built where it is
    // written: on the worker while items are queued, else at once.
    ResultCode AddDeferredTextToLog(LogLevel level, LogCategory category, MessageBuilder build) override;
    // The same, with the texts copied into the queue's reused buffers.
    ResultCode AddDeferredPartsToLog(LogLevel level, LogCategory category, PartsBuilder build, std::string_view head,
                                     std::string_view data) override;

    // Reads the logging settings, initialises the file logger and starts the
    // worker when the interval is above 0. Settings changed later take effect
    // at the next Start. Without a settings reader only the worker is started
    // (at the default 2000 ms): the file logger is not initialised and the
    // console keeps its level and format.
    void Start() override;
    // Stops the worker and writes out the queue; from then on items are
    // written at once again. Blocks until a callback call under way on
    // another thread has returned, and hands the callbacks their lines for
    // StopHandOverLimit at most (see above). Not from a callback.
    void Stop() override;

    // Logs the call first (Information, Internal), then registers. 12 for a
    // null callback, 9 when the handler cannot be made, else 0.
    ResultCode RegisterLoggingHandler(ZORV_LoggingCallback callback, ZORV_LogLevel level,
                                      ZORV_LogCategoryFilter categoryFilter, unsigned userData) override;
    // Logs the call first, then removes; 0 also when not registered.
    ResultCode UnregisterLoggingHandler(ZORV_LoggingCallback callback) override;
    // Removes without a line; whether it was registered.
    bool RemoveLoggingHandler(ZORV_LoggingCallback callback) override;

    // For tests: the least time between two "Log outputs fell behind:"
    // Warnings in place of LeftOutReportInterval, so a test sees several
    // pass. Any thread; does not block; counts from the last Warning given.
    void SetLeftOutReportInterval(std::chrono::milliseconds interval);
    // For tests: the worker begins its next service at once, as after a
    // backlog, instead of at the end of the interval (a worker started later
    // begins with one), so a test need not wait out the interval for lines
    // already queued. Any thread; does not block.
    void ServiceSoon();
    // For tests: the least time between two takings of the lines that
    // threads running no application code hand to the service's own
    // delivery, in place of 10 ms, so a test can see lines wait for it.
    // Any thread; counts from the last taking, from the next taking on.
    void SetHandOverSpacing(std::chrono::milliseconds spacing);

    // "ConcatenatedJson" gives 1, "SemiStructured" 0, anything else the
    // default; exact and case-sensitive.
    LogFormat GetLogFormatEnumValue(const std::string& name, LogFormat defaultValue) override;
    // The level whose name equals name exactly ("None" to "Information"),
    // else the default.
    LogLevel GetLogLevelEnumValue(const std::string& name, LogLevel defaultValue) override;

private:
    // Everything the worker touches, shared with it so that a worker detached
    // after overrunning its stop limit never reaches freed memory.
    class State;

    std::shared_ptr<State> state_;
    Threading::WorkerThread worker_;
};

}  // namespace Corvelin::MotionControl::Logging
