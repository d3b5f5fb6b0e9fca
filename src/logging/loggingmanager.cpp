#include "logging/loggingmanager.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "logging/linebudget.h"
#include "logging/outconsolestream.h"
#include "logging/logitemformatter.h"
#include "logging/registeredlogginghandler.h"
#include "settings/settingnames.h"
#include "threading/callbackcalls.h"
#include "threading/callbackdelivery.h"
#include "threading/deferredcallbacks.h"
#include "threading/lockguard.h"
#include "threading/waitdeadline.h"
#include "threading/workercontext.h"
#include "utilities/datetimeutilities.h"

namespace Corvelin::MotionControl::Logging {

namespace {

using namespace Settings::SettingNames;
using Threading::LockGuard;

constexpr std::int64_t DefaultInterval = 2000;  // milliseconds

constexpr std::uint32_t LevelValue(LogLevel level) { return static_cast<std::uint16_t>(level); }

// Levels that reach an output, most severe first.
constexpr LogLevel OutputLevels[] = {LogLevel::Critical, LogLevel::Error, LogLevel::Warning, LogLevel::Information};
// Categories an item can have (Unknown is refused).
constexpr LogCategory ItemCategories[] = {LogCategory::User, LogCategory::Internal, LogCategory::Communication,
                                          LogCategory::NativeApi};

// The bit of a level and single category in the mask of wanted items; none
// for a level or category no item can have.
std::optional<unsigned> WantedBit(LogLevel level, LogCategory category) {
    const auto categoryBits = static_cast<std::uint32_t>(category);
    if (level < LogLevel::Critical || level > LogLevel::Information || !std::has_single_bit(categoryBits) ||
        categoryBits > static_cast<std::uint32_t>(LogCategory::NativeApi)) {
        return std::nullopt;
    }
    return LevelValue(level) * 8 + static_cast<unsigned>(std::countr_zero(categoryBits));
}

// The outputs beside the console an item may reach: not the file for the
// file's own reports, not the callbacks for a line that a callback's call
// logged.
struct LineReach {
    bool file = true;
    bool callbacks = true;
};

std::string HexAddress(ZORV_LoggingCallback callback) {
    const auto address = reinterpret_cast<std::uintptr_t>(callback);
    char digits[2 * sizeof address + 1] = {};
    const auto result = std::to_chars(std::begin(digits), std::end(digits), address, 16);
    std::string text(digits, result.ptr);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return text;
}

}  // namespace

// Lock order: processing lock, then queue lock, handler lock or delivery
// lock; delivery lock, then handler lock. The queue, handler and delivery
// locks are only ever held briefly.
//
// Application callbacks never run under any of these locks: a line for a
// callback is filed under the processing lock (in the order lines are
// processed) and handed over once the thread lets go of the processing lock.
// One thread at a time hands lines over; a thread that finds another doing
// so leaves its lines to it, so every callback sees the lines in order. A
// callback may so call anything but start-up and shutdown: nothing it waits
// for can be waiting for the logging service.
//
// The lines a callback's own calls log on its thread go to the console and
// the file but to no callback: handed over, they would call the callbacks
// again, whose calls log again, for ever (at once while lines are written
// at once, else once a pass), and two callbacks would feed each other just
// so. Such a line carries that mark through the queue.
class LoggingManager::State final : public IAddTextToLog, public std::enable_shared_from_this<LoggingManager::State> {
public:
    State(std::shared_ptr<Settings::IGetSetting> settings, std::shared_ptr<IFileLogger> fileLogger,
          std::shared_ptr<Utilities::IStringUtilities> stringUtilities)
        : settings_(std::move(settings)),
          fileLogger_(std::move(fileLogger)),
          stringUtilities_(std::move(stringUtilities)) {
        UpdateWanted();
    }

    ResultCode AddTextToLog(LogLevel level, LogCategory category, const std::string& message) override {
        if (level == LogLevel::None || level == LogLevel::Unknown || category == LogCategory::Unknown) {
            return ResultCode::InvalidArgument;
        }
        return Add(
            level, category, message.size(), [&](QueuedLine& slot) { slot.text.assign(message); },
            [&](const timespec& now) { return std::make_shared<LogItem>(level, category, now, message); });
    }

    bool IsLogged(LogLevel level, LogCategory category) override {
        return Wanted(level, category, !InsideOwnCallback());
    }

    // Whether an output takes the item: the callbacks counted only when
    // `toCallbacks`.
    bool Wanted(LogLevel level, LogCategory category, bool toCallbacks) const {
        const std::optional<unsigned> bit = WantedBit(level, category);
        const std::atomic<std::uint64_t>& wanted = toCallbacks ? wanted_ : wantedBeyondCallbacks_;
        return bit && ((wanted.load(std::memory_order_relaxed) >> *bit) & 1U) != 0;
    }

    ResultCode AddDeferredTextToLog(LogLevel level, LogCategory category, MessageBuilder build) override {
        if (level == LogLevel::None || level == LogLevel::Unknown || category == LogCategory::Unknown || !build) {
            return ResultCode::InvalidArgument;
        }
        // Queued, the builder runs on the worker: the caller pays only for
        // what it captures.
        return Add(
            level, category, 0, [&](QueuedLine& slot) { slot.build = std::move(build); },
            [&](const timespec& now) { return std::make_shared<LogItem>(level, category, now, std::move(build)); });
    }

    ResultCode AddDeferredPartsToLog(LogLevel level, LogCategory category, PartsBuilder build, std::string_view head,
                                     std::string_view data) override {
        if (level == LogLevel::None || level == LogLevel::Unknown || category == LogCategory::Unknown ||
            build == nullptr) {
            return ResultCode::InvalidArgument;
        }
        return Add(
            level, category, head.size() + data.size(),
            [&](QueuedLine& slot) {
                slot.text.assign(head);
                slot.data.assign(data);
                // Last, once nothing can throw: a slot is a parts line only
                // when it is queued as one.
                slot.parts = build;
            },
            [&](const timespec& now) { return std::make_shared<LogItem>(level, category, now, build(head, data)); });
    }

    // The path every line takes once its arguments are checked. While
    // queueing, `fill` puts the line's own part into a free slot (one a
    // written batch gave back, whose texts keep their capacity, so a steady
    // caller allocates nothing) and only the stamp goes with it: the item is
    // made and escaped on the worker. `fill` may throw, queueing nothing.
    // Otherwise `make` makes the item, written at once. A line logged inside
    // a callback goes to no callback, so only the console and the file can
    // want it.
    //
    // A line that finds the queue full is left out and counted (Admit),
    // never waited for: the caller may be the worker itself, a callback or
    // a thread holding a lock either needs. `bytes`: the texts it queues.
    template <typename Fill, typename Make>
    ResultCode Add(LogLevel level, LogCategory category, std::size_t bytes, Fill&& fill, Make&& make) {
        const bool toCallbacks = !InsideOwnCallback();
        if (!Wanted(level, category, toCallbacks)) {
            return ResultCode::Success;
        }
        timespec now{};
        if (!dateTime_.GetNow(now)) {
            return ResultCode::AllocationError;
        }
        try {
            std::lock_guard queueLock(queueMutex_);
            if (queueing_) {
                if (!queueBudget_.Admit(level, bytes)) {
                    queueLeftOut_.Add(category);
                    return ResultCode::Success;
                }
                try {
                    QueuedLine& slot = FreeSlot();
                    fill(slot);
                    slot.timestamp = now;
                    slot.level = level;
                    slot.category = category;
                    slot.toCallbacks = toCallbacks;
                } catch (...) {
                    queueBudget_.Release(1, bytes);
                    throw;
                }
                ++queued_;
                queuedBytes_ += bytes;
                NoteBacklog();
                return ResultCode::Success;
            }
        } catch (...) {
            return ResultCode::AllocationError;
        }
        std::shared_ptr<LogItem> item;
        try {
            item = make(now);
        } catch (...) {
            return ResultCode::AllocationError;
        }
        return Enqueue(std::move(item), toCallbacks);
    }

    // Works out which levels and categories any output takes. Runs whenever
    // an output changes: settings applied, a handler added or removed.
    void UpdateWanted() {
        ProcessingLock processingLock(*this);
        std::uint64_t wanted = 0;
        std::uint64_t wantedBeyondCallbacks = 0;
        for (const LogLevel level : OutputLevels) {
            const bool everyCategory =
                LevelValue(level) <= LevelValue(consoleLevel_) || (fileLogger_ && fileLogger_->TakesLevel(level));
            std::uint32_t handlerCategories = 0;
            {
                LockGuard handlerLock(handlerMutex_);
                for (const auto& [callback, handler] : handlers_) {
                    if (handler->GetLogLevel() >= LevelValue(level)) {
                        handlerCategories |= handler->GetCategoryFilter();
                    }
                }
            }
            for (const LogCategory category : ItemCategories) {
                const std::uint64_t bit = std::uint64_t{1} << *WantedBit(level, category);
                if (everyCategory) {
                    wantedBeyondCallbacks |= bit;
                }
                if (everyCategory || (handlerCategories & static_cast<std::uint32_t>(category)) != 0) {
                    wanted |= bit;
                }
            }
        }
        wanted_.store(wanted, std::memory_order_relaxed);
        wantedBeyondCallbacks_.store(wantedBeyondCallbacks, std::memory_order_relaxed);
    }

    // Reads the logging settings and initialises the file logger; returns
    // the logging interval in milliseconds. Without a settings reader there
    // is nothing to read: the outputs keep what they have, the file logger
    // is left as it is and the interval is the default.
    std::int64_t ApplySettings(ILoggingEnumConverter& converter) {
        std::int64_t interval = DefaultInterval;
        if (!settings_) {
            return interval;
        }
        ProcessingLock processingLock(*this);
        LogFormat consoleFormat = LogFormat::SemiStructured;
        LogLevel consoleLevel = LogLevel::Warning;
        std::string text;
        if (settings_->GetSetting(SettingName_Logging_ConsoleOutput_Format, text)) {
            consoleFormat = converter.GetLogFormatEnumValue(text, LogFormat::SemiStructured);
        }
        if (settings_->GetSetting(SettingName_Logging_ConsoleOutput_Level, text)) {
            consoleLevel = converter.GetLogLevelEnumValue(text, LogLevel::Warning);
        }
        int value = 0;
        if (settings_->GetSetting(SettingName_Logging_Interval, value)) {
            interval = value;
        }
        consoleFormat_ = consoleFormat;
        consoleLevel_ = consoleLevel;

        const bool fileLoggingAvailable = fileLogger_ && fileLogger_->Initialize(settings_, converter, *this);
        if (!fileLoggingAvailable) {
            // What would have gone to the file goes to the console instead.
            LogLevel fileLevel = LogLevel::Information;
            if (settings_->GetSetting(SettingName_Logging_FileOutput_Level, text)) {
                fileLevel = converter.GetLogLevelEnumValue(text, LogLevel::Information);
            }
            if (LevelValue(fileLevel) > LevelValue(consoleLevel_)) {
                consoleLevel_ = fileLevel;
            }
            LogLine(LogLevel::Error, LogCategory::Internal,
                    "File logging is not available due to a resource allocation error. Console logging has "
                    "been enabled for this session");
        }
        UpdateWanted();
        return interval;
    }

    // The worker's wait between batches: the logging interval, cut short by
    // a backlog of BacklogLines queued lines (so a burst is written before
    // it takes much memory) or by WakeWorker. True when the worker is to
    // stop.
    bool WaitForBatch(const Threading::WorkerContext& context, std::chrono::milliseconds period) {
        if (handOverCut_.exchange(false, std::memory_order_relaxed)) {
            // The callbacks' lines took the whole interval: the next
            // service is due.
            return context.IsCancelRequested();
        }
        std::unique_lock wakeLock(wakeMutex_);
        wake_.wait_until(wakeLock, Threading::WaitDeadline::FromNow(period),
                         [&] { return backlog_ || context.IsCancelRequested(); });
        backlog_ = false;
        return context.IsCancelRequested();
    }

    void WakeWorker() {
        {
            std::lock_guard wakeLock(wakeMutex_);
            backlog_ = true;
        }
        wake_.notify_one();
    }

    void StartQueueing() {
        std::lock_guard queueLock(queueMutex_);
        queueing_ = true;
    }

    // The stop's first step, before the worker is stopped: the stopping
    // thread takes the hand-over of the callbacks' lines. A thread handing
    // lines over ends with the call under way (waited for, unless it is
    // this one), and no other begins until the stop has cut what is left.
    void BeginStop() {
        std::unique_lock deliveryLock(deliveryMutex_);
        stopper_ = std::this_thread::get_id();
        deliveryEnded_.wait(deliveryLock,
                            [&] { return !delivering_ || deliverer_ == std::this_thread::get_id(); });
    }

    // Switches to immediate logging and writes out whatever is queued, in
    // order, before any immediate item can be written. Then hands the
    // callbacks their lines for StopHandOverLimit at most, counts what they
    // have not taken by then as left out of them, and tells every line left
    // out and not yet told, whatever the time since the last such Warning:
    // so a slow callback delays the stop by that limit at most, none is
    // called once the stop has returned, and the counts add up. The
    // callbacks get those Warnings before this returns (at the latest as
    // the caller's held-back callbacks run, when it holds a library lock).
    void StopQueueing() {
        {
            ProcessingLock processingLock(*this);
            {
                std::lock_guard queueLock(queueMutex_);
                queueing_ = false;
            }
            // Nothing is queued from here on, so one service takes the rest.
            ServiceQueue();
        }
        // The lines held back by the release above, when this thread may
        // hand them over now.
        Threading::DeferredCallbacks::RunHeldBackIfUnlocked();
        {
            // What the hand-over left when cut by its limit (or held back
            // still): lines it already handed back to their threads stay
            // theirs.
            std::lock_guard deliveryLock(deliveryMutex_);
            if (stopper_ == std::this_thread::get_id()) {
                for (const Delivery& delivery : deliveries_) {
                    LeaveOut(delivery);
                    deliveryBudget_.Release(1, delivery.json->size());
                }
                deliveries_.clear();
                stopper_ = std::thread::id();
            }
        }
        {
            ProcessingLock processingLock(*this);
            EndBatch({}, true);
            if (fileLogger_) {
                fileLogger_->LetGoOfFolder();
            }
        }
        Threading::DeferredCallbacks::RunHeldBackIfUnlocked();
        // A thread that began handing lines over meanwhile (the Warnings
        // among them) is waited for.
        std::unique_lock deliveryLock(deliveryMutex_);
        deliveryEnded_.wait(deliveryLock,
                            [&] { return !delivering_ || deliverer_ == std::this_thread::get_id(); });
    }

    void SetLeftOutReportInterval(std::chrono::milliseconds interval) {
        leftOutReportInterval_.store(interval.count(), std::memory_order_relaxed);
    }

    void SetHandOverSpacing(std::chrono::milliseconds spacing) {
        handOverSpacing_.store(spacing.count(), std::memory_order_relaxed);
    }

    // The worker's loop: a service each interval, or at once while a
    // backlog waits, until Stop. Lines are handed to the callbacks as each
    // service ends, so they get some at least once an interval whatever
    // the load.
    void Serve(const Threading::WorkerContext& context, std::chrono::milliseconds period) {
        const OnWorker onWorker(*this);
        workerHandOver_.store(period.count(), std::memory_order_relaxed);
        while (!WaitForBatch(context, period)) {
            ServiceQueue();
        }
    }

    // One service: writes out the lines queued when it begins (never more,
    // so a service ends under any load), then closes the file until the
    // next; the callbacks get their lines as the processing lock goes. A
    // backlog queued meanwhile has already woken the worker again.
    void ServiceQueue() {
        ProcessingLock processingLock(*this);
        // Held locally while written, so even a nested drain could not
        // swap it away under the loop.
        Slots batch = std::move(batch_);
        std::size_t count = 0;
        std::size_t bytes = 0;
        LeftOut leftOut;
        {
            // The whole queue at once, so callers queueing meanwhile meet
            // the lock free; they fill the slots of the batch written
            // before. The lines stay counted against the queue's room until
            // written: the batch is held as long.
            std::lock_guard queueLock(queueMutex_);
            queueBudget_.TakeLeftOut();
            leftOut = std::exchange(queueLeftOut_, {});
            if (queued_ == 0) {
                // A quiet interval: the free slots go.
                Slots().swap(queue_);
                Slots().swap(batch);
            } else {
                batch.swap(queue_);
                count = std::exchange(queued_, 0);
                bytes = std::exchange(queuedBytes_, 0);
            }
        }
        for (std::size_t index = 0; index < count; ++index) {
            QueuedLine& line = SlotAt(batch, index);
            const LineReach reach{.file = true, .callbacks = line.toCallbacks};
            if (line.item) {
                Process(*line.item, reach);
                line.item.reset();
                continue;
            }
            // Made here, on the stack; the texts are copied, so the slot
            // keeps its buffers for the next line and the copy is allocated
            // and freed on this thread.
            std::optional<LogItem> made;
            try {
                if (line.build) {
                    made.emplace(line.level, line.category, line.timestamp, std::move(line.build));
                } else if (line.parts != nullptr) {
                    made.emplace(line.level, line.category, line.timestamp, line.parts(line.text, line.data));
                } else {
                    made.emplace(line.level, line.category, line.timestamp, line.text);
                }
            } catch (...) {
                // Lost for want of memory; the rest of the queue goes on.
            }
            line.build = nullptr;
            line.parts = nullptr;
            line.text.clear();
            line.data.clear();
            if (made) {
                Process(*made, reach);
            }
        }
        KeepSlots(batch, count);
        batch_ = std::move(batch);
        if (count > 0) {
            std::lock_guard queueLock(queueMutex_);
            queueBudget_.Release(count, bytes);
        }
        EndBatch(leftOut);
    }


    ResultCode Register(ZORV_LoggingCallback callback, ZORV_LogLevel level, ZORV_LogCategoryFilter filter,
                        unsigned userData) {
        std::shared_ptr<RegisteredLoggingHandler> handler;
        try {
            handler = std::make_shared<RegisteredLoggingHandler>(callback, level, filter, userData, stringUtilities_);
            LockGuard handlerLock(handlerMutex_);
            handlers_[callback] = std::move(handler);
        } catch (...) {
            return ResultCode::AllocationError;
        }
        UpdateWanted();
        return ResultCode::Success;
    }

    // Whether it was registered.
    bool Unregister(ZORV_LoggingCallback callback) {
        bool removed = false;
        {
            LockGuard handlerLock(handlerMutex_);
            removed = handlers_.erase(callback) != 0;
        }
        UpdateWanted();
        // No call of the callback may come after this returns: one under way
        // on another thread is waited for, unless it is further up this
        // thread's own stack (the callback unregistering itself) or itself
        // waiting for this thread (a ring of callbacks).
        calls_.WaitUntilNotCalled(Threading::CallbackCalls::KeyOf(callback));
        return removed;
    }

    // Hands the filed lines to their callbacks, unless this thread still
    // holds the processing lock (its release hands them over) or another
    // thread is handing lines over already (it takes these too).
    void Deliver() {
        if (HoldsProcessingLock()) {
            return;
        }
        if (Threading::DeferredCallbacks::IsHoldingBack()) {
            // Nothing filed, nothing to hand over: a stream's own thread
            // would otherwise wake a delivery for every line it logs.
            {
                std::lock_guard deliveryLock(deliveryMutex_);
                if (deliveries_.empty()) {
                    return;
                }
            }
            if (Threading::CallbackDelivery::OfThisThread() != nullptr && HandOverFiled()) {
                return;
            }
            // The thread may hold library locks (a ZORV_ call, a reader
            // handing a packet over): the lines go once it has let go.
            Threading::DeferredCallbacks::Run([weak = weak_from_this()] {
                if (const auto state = weak.lock()) {
                    state->DeliverFiled();
                }
            });
            return;
        }
        DeliverFiled();
    }

    // On a thread that runs no application code (a stream's reader, a
    // timer): the filed lines go on the service's own delivery, not the
    // thread's, so that they wait behind none of a stream's callbacks (a
    // "Callbacks fell behind:" Warning reaches them while the stream's
    // callback that holds it up still runs) and hold none of its room. One
    // hand-over waits there at most, taking every line filed before it
    // runs, HandOverSpacing after the one before at the soonest: the lines
    // themselves are bounded as filed. False when the
    // delivery takes nothing (no memory, no thread, being stopped).
    bool HandOverFiled() {
        if (handOverWaiting_.exchange(true)) {
            return true;
        }
        std::shared_ptr<Threading::CallbackDelivery> delivery;
        Threading::CallbackDelivery::Calls calls;
        try {
            delivery = HandOverDelivery();
            calls.emplace_back([weak = weak_from_this()] {
                if (const auto state = weak.lock()) {
                    state->WaitForHandOverSpacing();
                    // Before the lines are taken: a line filed after this
                    // hands over afresh.
                    state->handOverWaiting_.store(false);
                    const OnHandOver onHandOver(*state);
                    state->DeliverFiled();
                }
            });
        } catch (const std::bad_alloc&) {
            handOverWaiting_.store(false);
            return false;
        }
        if (delivery->Hand(calls)) {
            return true;
        }
        handOverWaiting_.store(false);
        return false;
    }

    // The service's own delivery, made at the first hand-over after a
    // start or a stop. May throw std::bad_alloc.
    std::shared_ptr<Threading::CallbackDelivery> HandOverDelivery() {
        std::lock_guard lock(handOverMutex_);
        if (!handOver_) {
            handOver_ = std::make_shared<Threading::CallbackDelivery>();
            handOverStopping_ = false;
        }
        return handOver_;
    }

    // After the stop has cut the callbacks' lines: the service's delivery
    // ends (what waits there runs first); a later hand-over makes another.
    void StopHandOver() {
        std::shared_ptr<Threading::CallbackDelivery> delivery;
        {
            std::lock_guard lock(handOverMutex_);
            delivery = std::move(handOver_);
            handOverStopping_ = true;
        }
        handOverSpaced_.notify_all();
        if (delivery) {
            delivery->Stop();
        }
    }

    // On the service's delivery, before it takes the filed lines: lets
    // HandOverSpacing pass since it last took them (not at the stop), so
    // that a thread logging a line at a time, a stream's reader on each
    // status, wakes the delivery once for many lines, not once for each.
    void WaitForHandOverSpacing() {
        std::unique_lock lock(handOverMutex_);
        if (lastHandOver_) {
            const std::chrono::milliseconds spacing(handOverSpacing_.load(std::memory_order_relaxed));
            handOverSpaced_.wait_until(lock, *lastHandOver_ + spacing, [this] { return handOverStopping_; });
        }
        lastHandOver_ = std::chrono::steady_clock::now();
    }

    void DeliverFiled() {
        if (HoldsProcessingLock()) {
            return;
        }
        std::unique_lock deliveryLock(deliveryMutex_);
        if (delivering_) {
            // Another thread hands lines over and takes these too. A thread
            // that has filed a backlog waits (briefly, as the callback may
            // be waiting for this very thread) for it to finish and then
            // hands its own over: otherwise a thread that logs faster than a
            // callback takes its lines keeps the delivering one (inside any
            // ZORV_ call) delivering for as long as it logs.
            // Never on the worker, nor inside a callback: those leave
            // their lines to the delivering thread, and what does not fit
            // is left out and counted.
            if (deliverer_ == std::this_thread::get_id() || deliveries_.size() <= DeliveryBacklog ||
                Stopping() ||
                OnWorker::Marks(*this) || InsideOwnCallback()) {
                return;
            }
            deliveryEnded_.wait_for(deliveryLock, DeliveryBacklogWait, [&] { return !delivering_; });
            if (delivering_) {
                return;
            }
        }
        if (Stopping()) {
            // The stopping thread hands them over.
            return;
        }
        delivering_ = true;
        deliverer_ = std::this_thread::get_id();
        // The worker hands lines over for one interval at most, then
        // serves the queue again (the rest after it), so a slow callback
        // delays neither the other outputs nor the Warnings' clock; a stop
        // for StopHandOverLimit, and a thread a stop has begun on meanwhile
        // ends with the call under way.
        const bool onWorker = OnWorker::Marks(*this);
        const bool stopping = stopper_ == std::this_thread::get_id();
        const auto handOverEnds =
            std::chrono::steady_clock::now() +
            (stopping ? StopHandOverLimit
                      : std::chrono::milliseconds(workerHandOver_.load(std::memory_order_relaxed)));
        // Any other thread (an application's, at the end of its call; a
        // stream's callback thread) hands over the lines filed when it
        // began and no more: the lines its callbacks' calls make other
        // threads log (a stream's reader, for the replies) go on the
        // service's own delivery, so a logging callback that feeds itself
        // so loops there, never on the thread whose call began it.
        const bool ownDelivery = OnHandOver::Marks(*this);
        std::size_t ownLines = deliveries_.size();
        bool handOverRest = false;
        while (!deliveries_.empty() && !Stopping()) {
            if ((onWorker || stopping) && std::chrono::steady_clock::now() >= handOverEnds) {
                handOverCut_.store(onWorker, std::memory_order_relaxed);
                break;
            }
            if (!onWorker && !stopping && !ownDelivery && ownLines-- == 0) {
                handOverRest = true;
                break;
            }
            Delivery next = std::move(deliveries_.front());
            deliveries_.pop_front();
            deliveryBudget_.Release(1, next.json->size());
            // Looked up again: the handler may have gone since the line was
            // filed. The call is marked under way first, so an Unregister
            // that the look-up misses waits for the call below.
            const Threading::CallbackCalls::Call call(calls_, Threading::CallbackCalls::KeyOf(next.callback));
            std::shared_ptr<RegisteredLoggingHandler> handler;
            {
                LockGuard handlerLock(handlerMutex_);
                const auto found = handlers_.find(next.callback);
                if (found != handlers_.end()) {
                    handler = found->second;
                }
            }
            if (!handler) {
                continue;
            }
            deliveryLock.unlock();
            try {
                const OwnCallback inside(*this);
                handler->LogItem(*next.json);
            } catch (...) {
                // A line lost for want of memory; the others still go.
            }
            deliveryLock.lock();
        }
        if (stopping && deliveries_.empty()) {
            // The stop's hand-over is done within its limit: a line filed
            // from here on goes as any line does, by the thread that files
            // it, rather than being left to a stop that has stopped looking
            // and counted as left out.
            stopper_ = std::thread::id();
        }
        delivering_ = false;
        deliverer_ = std::thread::id();
        deliveryEnded_.notify_all();
        if (handOverRest) {
            deliveryLock.unlock();
            // Without a thread for it, the rest goes with the next line
            // handed over, or at the stop.
            [[maybe_unused]] const bool handed = HandOverFiled();
        }
    }

private:
    // A scope in which the thread is marked as doing one kind of thing for
    // this state; scopes nest. The thread's marks of a kind form a chain
    // through the scopes themselves, innermost first, so that nothing is
    // allocated and the thread's storage is a plain pointer, still valid
    // while a process that exits without shutting down tears the library
    // down after the thread's storage.
    template <class Kind>
    class ThreadMark {
    public:
        explicit ThreadMark(const State& state) : state_(state), outer_(innermost) { innermost = this; }
        // Scopes end innermost first, so this is the thread's innermost one.
        ~ThreadMark() { innermost = outer_; }
        ThreadMark(const ThreadMark&) = delete;
        ThreadMark& operator=(const ThreadMark&) = delete;

        // Whether the thread is inside a mark of this kind for `state`.
        static bool Marks(const State& state) {
            for (const ThreadMark* mark = innermost; mark != nullptr; mark = mark->outer_) {
                if (&mark->state_ == &state) {
                    return true;
                }
            }
            return false;
        }

    private:
        static inline thread_local const ThreadMark* innermost = nullptr;
        const State& state_;
        const ThreadMark* const outer_;
    };

    // The processing lock, marked on its thread so that lines are handed to
    // the callbacks only once the outermost hold is released.
    struct HoldingProcessingLock;
    class ProcessingLock {
    public:
        explicit ProcessingLock(State& state) : state_(state) {
            state_.processingMutex_.lock();
            held_.emplace(state_);
        }
        ~ProcessingLock() {
            held_.reset();
            state_.processingMutex_.unlock();
            state_.Deliver();
        }
        ProcessingLock(const ProcessingLock&) = delete;
        ProcessingLock& operator=(const ProcessingLock&) = delete;

    private:
        State& state_;
        std::optional<ThreadMark<HoldingProcessingLock>> held_;
    };

    bool HoldsProcessingLock() const { return ThreadMark<HoldingProcessingLock>::Marks(*this); }

    // Under the delivery lock: whether a stop has taken the hand-over from
    // this thread.
    bool Stopping() const { return stopper_ != std::thread::id() && stopper_ != std::this_thread::get_id(); }

    // Marks the thread as inside one of this state's application callbacks
    // while it calls one; nested, as a callback's call may deliver in turn.
    struct CallingOwnCallback;
    using OwnCallback = ThreadMark<CallingOwnCallback>;

    bool InsideOwnCallback() const { return OwnCallback::Marks(*this); }

    // Marks the logging worker's thread, which never waits for a callback.
    struct ServingQueue;
    using OnWorker = ThreadMark<ServingQueue>;

    // Marks the service's own delivery while it hands lines over.
    struct HandingOver;
    using OnHandOver = ThreadMark<HandingOver>;

    ResultCode Enqueue(std::shared_ptr<LogItem> item, bool toCallbacks) {
        if (!item->IsValid()) {
            return ResultCode::AllocationError;
        }
        {
            // The mode is tested under the queue lock, so an item is either
            // queued before Stop's final drain or written at once after it.
            std::lock_guard queueLock(queueMutex_);
            if (queueing_) {
                if (!queueBudget_.Admit(item->GetLogLevel(), 0)) {
                    queueLeftOut_.Add(item->GetLogCategory());
                    return ResultCode::Success;
                }
                try {
                    QueuedLine& slot = FreeSlot();
                    slot.item = std::move(item);
                    slot.toCallbacks = toCallbacks;
                    ++queued_;
                } catch (...) {
                    queueBudget_.Release(1, 0);
                    return ResultCode::AllocationError;
                }
                NoteBacklog();
                return ResultCode::Success;
            }
        }
        ProcessingLock processingLock(*this);
        Process(*item, {.file = true, .callbacks = toCallbacks});
        EndBatch({});
        return ResultCode::Success;
    }

    // Lines left out, by category (in the order of ItemCategories).
    struct LeftOut {
        std::array<std::uint64_t, std::size(ItemCategories)> byCategory{};

        void Add(LogCategory category) {
            ++byCategory[static_cast<std::size_t>(std::countr_zero(static_cast<std::uint32_t>(category)))];
        }
        void Add(const LeftOut& other) {
            for (std::size_t index = 0; index < byCategory.size(); ++index) {
                byCategory[index] += other.byCategory[index];
            }
        }
        std::uint64_t Total() const {
            std::uint64_t total = 0;
            for (const std::uint64_t count : byCategory) {
                total += count;
            }
            return total;
        }
    };

    // A queued line: a finished item, or the level, category and timestamp
    // a line was logged with and its text, a deferred one's builder or a
    // parts line's builder and texts; and whether the callbacks may have it
    // (set with every line queued into the slot).
    struct QueuedLine {
        std::shared_ptr<LogItem> item;
        MessageBuilder build;
        PartsBuilder parts = nullptr;
        timespec timestamp{};
        LogLevel level = LogLevel::Information;
        LogCategory category = LogCategory::Internal;
        bool toCallbacks = true;
        // The message, or the head of a parts line.
        std::string text;
        std::string data;
    };

    // Slots in chunks, which never move and stay small enough to be reused
    // from the heap rather than mapped afresh as a queue grows.
    static constexpr std::size_t SlotsPerChunk = 256;
    using SlotChunk = std::array<QueuedLine, SlotsPerChunk>;
    using Slots = std::vector<std::unique_ptr<SlotChunk>>;

    // Under the queue lock, after a line was queued.
    void NoteBacklog() {
        if (queued_ == BacklogLines) {
            WakeWorker();
        }
    }

    // Under the queue lock: the slot the next queued line goes into (empty
    // but for its text's capacity). Throws std::bad_alloc, nothing queued.
    QueuedLine& FreeSlot() {
        if (queued_ == queue_.size() * SlotsPerChunk) {
            // Default-initialised: every member of a slot initialises
            // itself, so the chunk is not zeroed first.
            queue_.push_back(std::make_unique_for_overwrite<SlotChunk>());
        }
        return SlotAt(queue_, queued_);
    }

    static QueuedLine& SlotAt(Slots& slots, std::size_t index) {
        return (*slots[index / SlotsPerChunk])[index % SlotsPerChunk];
    }

    // Under the processing lock, after a batch of `used` lines was written:
    // the slots kept for reuse are those the batch used, at most
    // BacklogLines, and no text longer than KeptTextCapacity, so a burst's
    // memory goes with the burst (and every free slot with a quiet
    // interval).
    static void KeepSlots(Slots& batch, std::size_t used) {
        const std::size_t kept = std::min(used, BacklogLines);
        batch.resize(std::min(batch.size(), (kept + SlotsPerChunk - 1) / SlotsPerChunk));
        for (std::size_t index = 0; index < kept; ++index) {
            QueuedLine& slot = SlotAt(batch, index);
            if (slot.text.capacity() > KeptTextCapacity) {
                std::string().swap(slot.text);
            }
            if (slot.data.capacity() > KeptTextCapacity) {
                std::string().swap(slot.data);
            }
        }
    }

    // `told`: what a "fell behind" Warning counts. A callback left such a
    // Warning is owed its counts, not the Warning's own line: they are
    // told again in the next.
    void Process(LogItem& item, LineReach reach = {}, const LeftOut* told = nullptr) {
        if (!item.IsValid()) {
            return;
        }
        try {
            item.BuildMessage();
            const bool toConsole = LevelValue(consoleLevel_) >= LevelValue(item.GetLogLevel());
            // A plain flag and value rather than an optional: GCC's release
            // builds misreport the optional as possibly uninitialised.
            bool toFile = false;
            LogFormat fileFormat = LogFormat::SemiStructured;
            if (fileLogger_ && reach.file) {
                if (const std::optional<LogFormat> required = fileLogger_->GetRequiredFormatForItem(item)) {
                    toFile = true;
                    fileFormat = *required;
                }
            }
            const std::vector<ZORV_LoggingCallback> callbacks =
                reach.callbacks ? ChooseHandlers(item) : std::vector<ZORV_LoggingCallback>();

            const auto wants = [&](LogFormat format) {
                return (toConsole && consoleFormat_ == format) || (toFile && fileFormat == format);
            };
            const std::string semiStructured =
                wants(LogFormat::SemiStructured) ? LogItemFormatter::FormatSemiStructured(item) : std::string();
            // Printed into a buffer kept from line to line (Process never
            // runs inside itself), so the usual line allocates nothing here.
            std::string& json = jsonLine_;
            json.clear();
            if (wants(LogFormat::ConcatenatedJson) || !callbacks.empty()) {
                LogItemFormatter::AppendConcatenatedJson(json, item);
            }
            // By reference: the text goes to two outputs at most, uncopied.
            const auto textFor = [&](LogFormat format) -> const std::string& {
                return format == LogFormat::SemiStructured ? semiStructured : json;
            };

            if (toConsole) {
                Console::OutConsoleStream().Write(textFor(consoleFormat_));
            }
            if (toFile) {
                fileLogger_->AddLogItem(textFor(fileFormat), item.GetLogLocaleTimeStamp());
            }
            if (!callbacks.empty()) {
                // Handed over once the processing lock is released (Deliver).
                // A callback whose lines wait beyond the room is left this
                // one, counted (ReportLeftOut): the outputs never wait for
                // a callback.
                //
                // A "fell behind" Warning goes ahead of the plain lines still
                // waiting (after the Warnings filed before it, in their
                // order): a callback that falls behind learns so while it
                // does, not once it has caught up with what it missed.
                const auto line = std::make_shared<const std::string>(json);
                const auto counts = told != nullptr ? std::make_shared<const LeftOut>(*told) : nullptr;
                std::lock_guard deliveryLock(deliveryMutex_);
                auto at = deliveries_.end();
                if (counts) {
                    at = std::find_if(deliveries_.begin(), deliveries_.end(),
                                      [](const Delivery& waiting) { return !waiting.told; });
                }
                for (const auto callback : callbacks) {
                    Delivery delivery{callback, line, item.GetLogCategory(), counts};
                    if (deliveryBudget_.Admit(item.GetLogLevel(), line->size())) {
                        at = std::next(deliveries_.insert(at, std::move(delivery)));
                    } else {
                        LeaveOut(delivery);
                    }
                }
            }
        } catch (...) {
            // An output that fails must not take the logging thread down
            // (a thread entry point: see the policy in core/resultcode.h).
        }
    }

    std::vector<ZORV_LoggingCallback> ChooseHandlers(const LogItem& item) {
        std::vector<ZORV_LoggingCallback> chosen;
        LockGuard handlerLock(handlerMutex_);
        for (const auto& [callback, handler] : handlers_) {
            if (handler->GetLogLevel() >= LevelValue(item.GetLogLevel()) &&
                (handler->GetCategoryFilter() & static_cast<std::uint32_t>(item.GetLogCategory())) != 0) {
                chosen.push_back(callback);
            }
        }
        return chosen;
    }

    // After a batch (or an immediate line), under the processing lock:
    // tells what was left out, closes the file and tells what it has to.
    // `last`: at the stop, every line left out.
    void EndBatch(const LeftOut& queueLeftOut, bool last = false) {
        ReportLeftOut(queueLeftOut, last);
        CloseFileLogger();
        ReportLostFileLines(last);
        ReportFileNotices();
    }

    // Closing writes what the file logger held back; its counts then cover
    // every line of the batch.
    void CloseFileLogger() {
        if (fileLogger_) {
            fileLogger_->Close();
            const FileLineCounts counts = fileLogger_->TakeLineCounts();
            fileTookLines_ = counts.taken > 0 && !counts.losing;
            lostFileLines_ += counts.lost;
        }
    }

    // After a batch (or an immediate line): lines the file could not take
    // are told to the other outputs, not the file. The first loss since the
    // file last took lines with room again is an Error naming the file and
    // the reason;
    // the lines lost after it are counted as the "fell behind" Warning
    // counts: told at most once per interval, and at once when the file
    // takes lines again or at Stop (`last`), so a full disk or an
    // unwritable folder does not fill the console and the counts add up.
    void ReportLostFileLines(bool last = false) {
        const bool tookLines = std::exchange(fileTookLines_, false);
        if (lostFileLines_ > 0 && fileLogger_) {
            const auto now = std::chrono::steady_clock::now();
            const std::chrono::milliseconds interval(leftOutReportInterval_.load(std::memory_order_relaxed));
            const bool first = !fileLossReported_;
            if (first || last || tookLines || !lastLostFileReport_ || now - *lastLostFileReport_ >= interval) {
                const std::uint64_t lost = std::exchange(lostFileLines_, 0);
                fileLossReported_ = true;
                lastLostFileReport_ = now;
                try {
                    LogItem report(first ? LogLevel::Error : LogLevel::Warning, LogCategory::Internal,
                                   "Unable to write " + std::to_string(lost) +
                                       (lost == 1 ? " log line" : " log lines") + " to " +
                                       fileLogger_->GetWriteFailure() + "; lost, the file ends with its last whole line.");
                    Process(report, {.file = false, .callbacks = !InsideOwnCallback()});
                } catch (...) {
                    // No memory for the report; the lines stay lost.
                }
            }
        }
        if (tookLines && lostFileLines_ == 0) {
            fileLossReported_ = false;
        }
    }

    // After a batch (or an immediate line), under the processing lock:
    // lines left out for want of room are told in a Warning, once the room
    // is back. `queueLeftOut` lines (left out of the queue just now) never
    // reached any output: their Warning goes to every output. Lines only
    // the callbacks were left out of are told to the console and the
    // callbacks, not the file, which has them.
    //
    // One such Warning per interval at most, counting every line left out
    // since the last of its kind, so that a lasting overload does not fill
    // the console (which takes both kinds); when both kinds wait, the one
    // not told last goes first. `last` (at Stop) tells both at once,
    // whatever the interval, the callbacks' also without room.
    void ReportLeftOut(const LeftOut& queueLeftOut, bool last = false) {
        untoldQueueLeftOut_.Add(queueLeftOut);
        bool callbacksWaiting = false;
        {
            std::lock_guard deliveryLock(deliveryMutex_);
            // Room for the Warning itself, which the last eighth of the
            // room is kept for: so it comes at its time however far behind
            // a callback is.
            callbacksWaiting =
                deliveryLeftOut_.Total() > 0 && (last || deliveryBudget_.HasRoom(LogLevel::Warning));
        }
        const bool queueWaiting = untoldQueueLeftOut_.Total() > 0;
        if (last) {
            // The stop tells everything: the next start's first comes at
            // once.
            lastLeftOutReport_.reset();
        }
        if (!queueWaiting && !callbacksWaiting) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        const std::chrono::milliseconds interval(leftOutReportInterval_.load(std::memory_order_relaxed));
        if (!last && lastLeftOutReport_ && now - *lastLeftOutReport_ < interval) {
            return;
        }
        if (!last) {
            lastLeftOutReport_ = now;
        }
        const bool tellQueue = queueWaiting && (last || !callbacksWaiting || lastToldCallbacks_);
        const bool tellCallbacks = callbacksWaiting && (last || !tellQueue);
        const bool toCallbacks = !InsideOwnCallback();
        if (tellQueue) {
            lastToldCallbacks_ = false;
            const LeftOut queueLeftOutTold = std::exchange(untoldQueueLeftOut_, {});
            Report(LeftOutText(queueLeftOutTold, ""), {.file = true, .callbacks = toCallbacks}, &queueLeftOutTold);
        }
        if (tellCallbacks) {
            lastToldCallbacks_ = true;
            LeftOut callbackLeftOut;
            {
                // Taken after the Warning above was filed: a callback it
                // found no room at is counted here too.
                std::lock_guard deliveryLock(deliveryMutex_);
                deliveryBudget_.TakeLeftOut();
                callbackLeftOut = std::exchange(deliveryLeftOut_, {});
            }
            Report(LeftOutText(callbackLeftOut, " of the logging callbacks"), {.file = false, .callbacks = toCallbacks},
                   &callbackLeftOut);
        }
    }

    // "Log outputs fell behind: 12 lines were left out<where> (10 Native
    // API, 2 Communication)."
    static std::string LeftOutText(const LeftOut& leftOut, const char* where) {
        const std::uint64_t lines = leftOut.Total();
        std::string text = "Log outputs fell behind: " + std::to_string(lines) +
                           (lines == 1 ? " line was" : " lines were") + " left out" + where + " (";
        const char* separator = "";
        for (std::size_t index = 0; index < leftOut.byCategory.size(); ++index) {
            if (leftOut.byCategory[index] > 0) {
                text += separator + std::to_string(leftOut.byCategory[index]) + " " +
                        std::string(LookUpName(LogCategoryNames, ItemCategories[index]));
                separator = ", ";
            }
        }
        return text + ").";
    }

    void Report(const std::string& text, LineReach reach, const LeftOut* told) {
        try {
            LogItem report(LogLevel::Warning, LogCategory::Internal, text);
            Process(report, reach, told);
        } catch (...) {
            // No memory for the report.
        }
    }

    // After a batch: what the file logger has to tell (an entry passed
    // over) goes to the console and the callbacks, once each; not to the
    // file, which is closed for the batch.
    void ReportFileNotices() {
        if (!fileLogger_) {
            return;
        }
        try {
            for (const std::string& notice : fileLogger_->TakeNotices()) {
                LogItem report(LogLevel::Warning, LogCategory::Internal, notice);
                Process(report, {.file = false, .callbacks = !InsideOwnCallback()});
            }
        } catch (...) {
            // No memory for the notice; the file logger carries on.
        }
    }

    const std::shared_ptr<Settings::IGetSetting> settings_;
    const std::shared_ptr<IFileLogger> fileLogger_;
    const std::shared_ptr<Utilities::IStringUtilities> stringUtilities_;

    // Serialises output: the worker's batches, immediate items, Start's
    // re-initialisation of the file logger and Stop's final drain.
    std::recursive_mutex processingMutex_;
    LogFormat consoleFormat_ = LogFormat::SemiStructured;
    LogLevel consoleLevel_ = LogLevel::Warning;
    // Lines the file refused and not yet told, whether the current run of
    // refusals has been reported (its Error given), when they were last
    // told, and whether the file took a line in the last batch.
    std::uint64_t lostFileLines_ = 0;
    bool fileLossReported_ = false;
    std::optional<std::chrono::steady_clock::time_point> lastLostFileReport_;
    bool fileTookLines_ = false;
    // Lines left out of the queue and not yet told, when the last "fell
    // behind" Warning was given and whether it was the callbacks' (all
    // under the processing lock); the least time between two.
    LeftOut untoldQueueLeftOut_;
    std::optional<std::chrono::steady_clock::time_point> lastLeftOutReport_;
    bool lastToldCallbacks_ = false;
    std::atomic<std::chrono::milliseconds::rep> leftOutReportInterval_{LeftOutReportInterval.count()};
    // The JSON text of the line being processed (processing lock).
    std::string jsonLine_;


    Utilities::DateTimeUtilities dateTime_;

    // Held only to move lines in or out: a plain mutex, never nested.
    std::mutex queueMutex_;
    // Slots [0, queued_) hold queued lines, with queuedBytes_ of texts; the
    // rest are free slots.
    Slots queue_;
    std::size_t queued_ = 0;
    std::size_t queuedBytes_ = 0;
    // The room of the lines queued and of the batch being written (queue
    // lock).
    LineBudget queueBudget_{QueueLines, QueueBytes};
    LeftOut queueLeftOut_;
    bool queueing_ = false;
    // The slots of the batch written last (processing lock); given back as
    // the queue's free slots at the next swap.
    Slots batch_;

    static constexpr std::size_t KeptTextCapacity = 256;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool backlog_ = false;

    std::recursive_mutex handlerMutex_;
    std::map<ZORV_LoggingCallback, std::shared_ptr<RegisteredLoggingHandler>> handlers_;

    // Lines filed for the callbacks, in order, and the one thread handing
    // them over.
    struct Delivery {
        ZORV_LoggingCallback callback = nullptr;
        std::shared_ptr<const std::string> json;
        LogCategory category = LogCategory::Internal;
        // What the line counts, when it is a "fell behind" Warning.
        std::shared_ptr<const LeftOut> told;
    };

    // Under the delivery lock: a line a callback does not get is counted
    // (for a Warning, what it counts).
    void LeaveOut(const Delivery& delivery) {
        if (delivery.told) {
            deliveryLeftOut_.Add(*delivery.told);
        } else {
            deliveryLeftOut_.Add(delivery.category);
        }
    }
    // Lines filed beyond which a filing thread waits for the delivering one,
    // and how long at most.
    static constexpr std::size_t DeliveryBacklog = 256;
    static constexpr std::chrono::milliseconds DeliveryBacklogWait{100};
    std::mutex deliveryMutex_;
    std::condition_variable deliveryEnded_;
    std::deque<Delivery> deliveries_;
    LineBudget deliveryBudget_{DeliveryLines, DeliveryBytes};
    LeftOut deliveryLeftOut_;
    // The thread stopping the service, from the stop's beginning until it
    // has cut the callbacks' lines: the only one to hand lines over.
    std::thread::id stopper_;
    bool delivering_ = false;
    std::thread::id deliverer_;
    // The longest the worker hands lines over at a time (its interval, in
    // milliseconds), and whether its last hand-over ended there with lines
    // left: its own, atomic only for a worker that overran a stop.
    std::atomic<std::chrono::milliseconds::rep> workerHandOver_{DefaultInterval};
    std::atomic<bool> handOverCut_{false};
    // The callbacks being called, for Unregister's wait.
    Threading::CallbackCalls calls_;

    // One bit per level and category (WantedBit) that some output takes,
    // and that the console or the file takes; read without a lock by
    // Wanted.
    std::atomic<std::uint64_t> wanted_{0};
    std::atomic<std::uint64_t> wantedBeyondCallbacks_{0};

    // The delivery the lines of threads that run no application code are
    // handed over on (HandOverFiled): made at the first such hand-over,
    // ended at the stop; and whether a hand-over waits there. Last, so it
    // ends first: its call holds only a weak share of this state.
    std::mutex handOverMutex_;
    std::shared_ptr<Threading::CallbackDelivery> handOver_;
    std::atomic<bool> handOverWaiting_{false};
    // The least time between two hand-overs' takings of the filed lines
    // (WaitForHandOverSpacing; a test's in place of it), the last taking,
    // and whether the stop has begun: under handOverMutex_.
    static constexpr std::chrono::milliseconds HandOverSpacing{10};
    std::atomic<std::chrono::milliseconds::rep> handOverSpacing_{HandOverSpacing.count()};
    std::optional<std::chrono::steady_clock::time_point> lastHandOver_;
    bool handOverStopping_ = false;
    std::condition_variable handOverSpaced_;
};

LoggingManager::LoggingManager(std::shared_ptr<Settings::IGetSetting> settings, std::shared_ptr<IFileLogger> fileLogger,
                               std::shared_ptr<Utilities::IStringUtilities> stringUtilities)
    : state_(std::make_shared<State>(std::move(settings), std::move(fileLogger), std::move(stringUtilities))) {
    // Local-time conversions of every log timestamp use the process's zone.
    tzset();
    worker_.Initialize(state_, "logging");
}

LoggingManager::~LoggingManager() { Stop(); }

ResultCode LoggingManager::AddTextToLog(LogLevel level, LogCategory category, const std::string& message) {
    return state_->AddTextToLog(level, category, message);
}

bool LoggingManager::IsLogged(LogLevel level, LogCategory category) { return state_->IsLogged(level, category); }

ResultCode LoggingManager::AddDeferredTextToLog(LogLevel level, LogCategory category, MessageBuilder build) {
    return state_->AddDeferredTextToLog(level, category, std::move(build));
}

ResultCode LoggingManager::AddDeferredPartsToLog(LogLevel level, LogCategory category, PartsBuilder build,
                                                 std::string_view head, std::string_view data) {
    return state_->AddDeferredPartsToLog(level, category, build, head, data);
}

void LoggingManager::Start() {
    const std::int64_t interval = state_->ApplySettings(*this);
    if (interval <= 0) {
        return;
    }
    auto state = state_;
    const std::chrono::milliseconds period(interval);
    const bool started = worker_.Start([state, period](Threading::WorkerContext& context) {
        context.NotifyWorkerEntered();
        {
            // The wait ends early when Stop cancels it; Stop then writes out
            // what is left once this loop has returned.
            const std::stop_callback onStop(context.GetStopToken(), [&state] { state->WakeWorker(); });
            state->Serve(context, period);
        }
        context.NotifyWorkerExited();
    });
    if (started) {
        state_->StartQueueing();
    } else {
        state_->LogLine(LogLevel::Error, LogCategory::Internal,
                        "Logging at intervals is not available due to a resource allocation error. Immediate "
                        "logging will be used for this session");
    }
}

void LoggingManager::Stop() {
    state_->BeginStop();
    worker_.Shutdown();
    state_->StopQueueing();
    state_->StopHandOver();
}

ResultCode LoggingManager::RegisterLoggingHandler(ZORV_LoggingCallback callback, ZORV_LogLevel level,
                                                  ZORV_LogCategoryFilter categoryFilter, unsigned userData) {
    state_->LogLine(
        LogLevel::Information, LogCategory::Internal,
        "RegisterLoggingHandler(handlerFn=0x" + HexAddress(callback) + ", loggingLevel=" + std::to_string(level) +
            ", categoryFilter=" + std::to_string(categoryFilter) + ", userData=" + std::to_string(userData) + ")");
    if (callback == nullptr) {
        return ResultCode::InvalidArgument;
    }
    return state_->Register(callback, level, categoryFilter, userData);
}

ResultCode LoggingManager::UnregisterLoggingHandler(ZORV_LoggingCallback callback) {
    state_->LogLine(LogLevel::Information, LogCategory::Internal,
                    "UnregisterLoggingHandler(handlerFn=0x" + HexAddress(callback) + ")");
    if (callback == nullptr) {
        return ResultCode::InvalidArgument;
    }
    state_->Unregister(callback);
    return ResultCode::Success;
}

bool LoggingManager::RemoveLoggingHandler(ZORV_LoggingCallback callback) {
    return callback != nullptr && state_->Unregister(callback);
}

void LoggingManager::SetLeftOutReportInterval(std::chrono::milliseconds interval) {
    state_->SetLeftOutReportInterval(interval);
}

void LoggingManager::ServiceSoon() { state_->WakeWorker(); }

void LoggingManager::SetHandOverSpacing(std::chrono::milliseconds spacing) { state_->SetHandOverSpacing(spacing); }

LogFormat LoggingManager::GetLogFormatEnumValue(const std::string& name, LogFormat defaultValue) {
    if (name == LookUpName(LogFormatNames, LogFormat::ConcatenatedJson)) {
        return LogFormat::ConcatenatedJson;
    }
    if (name == LookUpName(LogFormatNames, LogFormat::SemiStructured)) {
        return LogFormat::SemiStructured;
    }
    return defaultValue;
}

LogLevel LoggingManager::GetLogLevelEnumValue(const std::string& name, LogLevel defaultValue) {
    for (const auto& [level, levelName] : LogLevelNames) {
        if (name == levelName) {
            return level;
        }
    }
    return defaultValue;
}

}  // namespace Corvelin::MotionControl::Logging
