// The logging's memory and folder stay bounded under loads an application
// makes through the C interface: threads polling a simulated device as fast
// as they can, and writing past a small folder bound.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "api/systemmanagerrootmodule.h"
#include "logging/loggingmanager.h"
#include "support/callbackrecorder.h"
#include "support/logfilemessages.h"
#include "support/testenvironment.h"
#include "zorv_qv_native.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZORV_LIMITS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZORV_LIMITS_SANITIZED 1
#endif
#endif

namespace Corvelin::MotionControl {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The process's resident memory in bytes.
std::uint64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// The lines of a category a "Log outputs fell behind:" Warning counts (its
// "N User"), or none for another message.
std::optional<std::uint64_t> LeftOutOf(std::string_view message, std::string_view category) {
    if (message.rfind("Log outputs fell behind: ", 0) != 0) {
        return std::nullopt;
    }
    const std::size_t name = message.find(" " + std::string(category));
    if (name == std::string_view::npos) {
        return 0;
    }
    const std::size_t digits = message.find_last_not_of("0123456789", name - 1) + 1;
    return std::stoull(std::string(message.substr(digits, name - digits)));
}

// The call lines such a Warning counts. The simulated device's packet
// lines, which may be left out too, count apart.
std::optional<std::uint64_t> LeftOutCalls(std::string_view message) { return LeftOutOf(message, "Native API"); }

// The message of a line a logging callback got.
std::string_view CallbackMessage(const char* text) {
    static constexpr std::string_view message = "\"message\": \"";
    const std::string_view line(text);
    const std::size_t at = line.find(message);
    return at == std::string_view::npos ? std::string_view() : line.substr(at + message.size());
}

fs::path LogFolder(const Testing::TemporaryHome& home) { return home.Path() / "Corvelin" / "QV" / "Logs"; }

// A log timestamp ("2026-12-16 03:30:31.123", local time) in milliseconds
// since the epoch; none when it is not one.
std::optional<std::int64_t> StampMilliseconds(std::string_view stamp) {
    std::tm local{};
    int milliseconds = 0;
    if (std::sscanf(std::string(stamp).c_str(), "%d-%d-%d %d:%d:%d.%d", &local.tm_year, &local.tm_mon,
                    &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec, &milliseconds) != 7) {
        return std::nullopt;
    }
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local)) * 1000 + milliseconds;
}

// What the logging callback got: every line, the call lines, the lines its
// "fell behind" Warnings say were left out (of every output, or of the
// callbacks alone), and when each such Warning was stamped.
std::atomic<std::uint64_t> linesToCallback{0};
std::atomic<std::uint64_t> callLinesToCallback{0};
std::atomic<std::uint64_t> leftOutToCallback{0};
std::mutex stampsMutex;
std::vector<std::int64_t> leftOutStampsToCallback;
void CountLine(const char* text, unsigned, unsigned) {
    ++linesToCallback;
    const std::string_view line(text);
    static constexpr std::string_view message = "\"message\": \"";
    static constexpr std::string_view timestamp = "\"timestamp\": \"";
    const std::size_t at = line.find(message);
    if (line.find("ZORV_GetPositionCounter(") != std::string_view::npos) {
        ++callLinesToCallback;
    } else if (at != std::string_view::npos) {
        if (const auto count = LeftOutCalls(line.substr(at + message.size()))) {
            leftOutToCallback += *count;
            const std::size_t stampAt = line.find(timestamp);
            std::lock_guard lock(stampsMutex);
            leftOutStampsToCallback.push_back(
                stampAt == std::string_view::npos
                    ? 0
                    : StampMilliseconds(line.substr(stampAt + timestamp.size(), 23)).value_or(0));
        }
    }
}

// The least time between two "fell behind" Warnings, shortened for a test
// so that several pass while it loads the logging.
class LeftOutReportInterval {
public:
    explicit LeftOutReportInterval(std::chrono::milliseconds interval) {
        DI::SystemManagerRootModule::GetLoggingManager()->SetLeftOutReportInterval(interval);
    }
    ~LeftOutReportInterval() {
        DI::SystemManagerRootModule::GetLoggingManager()->SetLeftOutReportInterval(
            Logging::LoggingManager::LeftOutReportInterval);
    }
    LeftOutReportInterval(const LeftOutReportInterval&) = delete;
    LeftOutReportInterval& operator=(const LeftOutReportInterval&) = delete;
};

// Every two successive stamps (in milliseconds, in any order: the day's
// file is read before its archives) are at least `least` apart.
::testing::AssertionResult SpacedAtLeast(std::vector<std::int64_t> stamps, std::chrono::milliseconds least) {
    std::sort(stamps.begin(), stamps.end());
    for (std::size_t i = 1; i < stamps.size(); ++i) {
        if (stamps[i] - stamps[i - 1] < least.count()) {
            return ::testing::AssertionFailure() << "Warning " << i << " of " << stamps.size() << " came "
                                                 << stamps[i] - stamps[i - 1] << " ms after the one before";
        }
    }
    return ::testing::AssertionSuccess() << stamps.size() << " Warnings";
}

// Threads poll a cached value of a simulated servo as fast as they can,
// with the default logging (every call's line to the files at Information,
// a write every 2000 ms) and small archives: the process keeps within the
// bound of the waiting lines, the callback gets lines while the load lasts,
// and every call is either in the files or counted in a Warning, and
// either reaches the callback or is counted in a Warning it gets. The
// Warnings come at most once per interval (shortened to 1 s, so several
// pass) to the files and to the callback.
TEST(LoggingLimitsTest, PollingThreadsKeepMemoryBoundedAndEveryCallAccountedFor) {
    Testing::TemporaryHome home;
    Testing::CallbackRecorder changes;
    constexpr std::chrono::milliseconds ReportInterval = 1s;
    const LeftOutReportInterval shortened(ReportInterval);
    // The logging settings at their defaults (a start keeps what earlier
    // ones set) but for the console's and the archives' size.
    ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "None", "logging.fileOutput.maxFileSize": 64,
                               "logging.fileOutput.maxFolderSize": 1024, "logging.fileOutput.level": "Information",
                               "logging.interval": 2000, "deviceDiscovery.interval": 0})"),
              ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&Testing::CallbackRecorder::OnDeviceListChange, changes.UserData()),
              ZORV_ResultCode_Success);
    const char* const servo = R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})";
    ASSERT_EQ(ZORV_CreateSimulation(servo), ZORV_ResultCode_Success);
    ASSERT_TRUE(changes.WaitForDeviceListChanges(1, 60s));
    std::uint32_t handle = 0;
    ASSERT_EQ(ZORV_Open("27000001", "", ZORV_OperatingMode_Default, &handle), ZORV_ResultCode_Success);
    linesToCallback = 0;
    callLinesToCallback = 0;
    leftOutToCallback = 0;
    leftOutStampsToCallback.clear();
    ASSERT_EQ(ZORV_RegisterLoggingHandler(&CountLine, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_All, 0),
              ZORV_ResultCode_Success);

    const std::uint64_t before = ResidentBytes();
    std::uint64_t peak = before;
    constexpr int Pollers = 4;
    std::atomic<bool> stop{false};
    std::vector<std::uint64_t> calls(Pollers, 0);
    std::vector<std::thread> pollers;
    for (int t = 0; t < Pollers; ++t) {
        pollers.emplace_back([&, t] {
            std::int32_t position = 0;
            while (!stop) {
                ZORV_GetPositionCounter(handle, &position, 0);
                ++calls[static_cast<std::size_t>(t)];
            }
        });
    }
    const std::uint64_t deliveredBefore = linesToCallback;
    // Four seconds of load at least, and for as long as the callback has
    // had no line yet (up to a minute: a sanitized build on a loaded
    // machine may take longer than two intervals to its first service).
    const auto start = Clock::now();
    while (Clock::now() < start + 4s || (linesToCallback == deliveredBefore && Clock::now() < start + 60s)) {
        std::this_thread::sleep_for(20ms);
        peak = std::max(peak, ResidentBytes());
    }
    const std::uint64_t deliveredDuring = linesToCallback - deliveredBefore;
    stop = true;
    for (auto& poller : pollers) {
        poller.join();
    }
    std::uint64_t made = 0;
    for (const std::uint64_t count : calls) {
        made += count;
    }
    // Every call reaches the callback too, as its line or in a count; only
    // then is the queue written out, so the calls below cannot be left out.
    // The worker is asked for its services rather than waited for each
    // interval (the last count may still wait for the Warnings' interval).
    const auto drained = Clock::now() + 60s;
    while (callLinesToCallback + leftOutToCallback < made && Clock::now() < drained) {
        DI::SystemManagerRootModule::GetLoggingManager()->ServiceSoon();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(callLinesToCallback + leftOutToCallback, made) << "the callback's lines and counts";
    EXPECT_EQ(ZORV_UnregisterLoggingHandler(&CountLine), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_RemoveSimulation(servo), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_UnregisterDeviceListChangeHandler(&Testing::CallbackRecorder::OnDeviceListChange),
              ZORV_ResultCode_Success);
    // The shutdown tells what is still untold, whenever the last Warning came.
    const auto shutdownAt = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);

    EXPECT_GT(deliveredDuring, 0u) << "the callback got no line while the load lasted";
#ifndef ZORV_LIMITS_SANITIZED
    // The waiting lines' room (texts and their slots, for the files and for
    // the callback) and a margin for the rest of the process.
    constexpr std::uint64_t Margin = 64ull << 20;
    EXPECT_LE(peak - before, Margin) << "grew by " << ((peak - before) >> 20) << " MiB during " << made << " calls";
#endif

    std::uint64_t callLines = 0;
    std::uint64_t leftOut = 0;
    std::vector<std::int64_t> fileStamps;
    for (const Testing::LogFileRecord& record : Testing::LogFileRecords(LogFolder(home))) {
        if (record.message.find("ZORV_GetPositionCounter(") != std::string::npos) {
            ++callLines;
        } else if (const auto count = LeftOutCalls(record.message)) {
            leftOut += *count;
            const std::int64_t stamp = StampMilliseconds(record.timestamp).value_or(0);
            if (stamp < shutdownAt) {
                fileStamps.push_back(stamp);
            }
        }
    }
    EXPECT_EQ(callLines + leftOut, made) << callLines << " call lines and " << leftOut << " left out";
    // A Warning is stamped a little after its turn came (the thread may be
    // preempted between), so half the interval marks a flood clearly.
    EXPECT_TRUE(SpacedAtLeast(fileStamps, ReportInterval / 2)) << "in the files";
    {
        std::lock_guard lock(stampsMutex);
        EXPECT_TRUE(SpacedAtLeast(leftOutStampsToCallback, ReportInterval / 2)) << "to the callback";
        RecordProperty("callback_warnings", std::to_string(leftOutStampsToCallback.size()));
    }
    RecordProperty("file_warnings", std::to_string(fileStamps.size()));
    RecordProperty("growth_mib", std::to_string((peak - before) >> 20));
}

// What a slow logging callback got: the User lines, the User lines its
// "fell behind" Warnings counted, and the calls that came once
// ZORV_Shutdown had returned.
std::atomic<bool> shutDown{false};
std::atomic<std::uint64_t> callsAfterShutdown{0};
std::atomic<std::uint64_t> userLinesToSlowCallback{0};
std::atomic<std::uint64_t> userLeftOutToSlowCallback{0};
void TakeLineSlowly(const char* text, unsigned, unsigned) {
    if (shutDown) {
        ++callsAfterShutdown;
    }
    const std::string_view message = CallbackMessage(text);
    if (message.rfind("flood ", 0) == 0) {
        ++userLinesToSlowCallback;
    } else if (const auto count = LeftOutOf(message, "User")) {
        userLeftOutToSlowCallback += *count;
    }
    std::this_thread::sleep_for(200us);
}

// A callback taking 200 us a line while four threads log as fast as they
// can (its lines at their bound): it is not called once ZORV_Shutdown has
// returned, and by then it has every line either as itself or counted in a
// Warning it got. The "fell behind" Warnings keep their clock meanwhile:
// none within 10 s of the one before (on the console, which takes both
// kinds at once; the shutdown's apart), though the worker serves the queue
// every second or two.
TEST(LoggingLimitsTest, ASlowCallbackGetsNothingAfterTheShutdownAndEveryLineOrItsCountBefore) {
    Testing::TemporaryHome home;
    testing::internal::CaptureStdout();
    ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "Warning", "logging.consoleOutput.format":
                               "SemiStructured", "logging.fileOutput.level": "None", "logging.interval": 1000,
                               "deviceDiscovery.interval": 0})"),
              ZORV_ResultCode_Success);
    shutDown = false;
    callsAfterShutdown = 0;
    userLinesToSlowCallback = 0;
    userLeftOutToSlowCallback = 0;
    ASSERT_EQ(ZORV_RegisterLoggingHandler(&TakeLineSlowly, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_All, 0),
              ZORV_ResultCode_Success);

    constexpr int Loggers = 4;
    std::atomic<bool> stop{false};
    std::vector<std::uint64_t> logged(Loggers, 0);
    std::vector<std::thread> loggers;
    for (int t = 0; t < Loggers; ++t) {
        loggers.emplace_back([&, t] {
            const std::string text = "flood " + std::to_string(t);
            while (!stop) {
                if (ZORV_AddUserMessageToLog(text.c_str()) == ZORV_ResultCode_Success) {
                    ++logged[static_cast<std::size_t>(t)];
                }
            }
        });
    }
    std::this_thread::sleep_for(6s);
    stop = true;
    for (auto& logger : loggers) {
        logger.join();
    }
    std::uint64_t made = 0;
    for (const std::uint64_t count : logged) {
        made += count;
    }
    const auto shutdownAt = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
    shutDown = true;
    const std::string console = testing::internal::GetCapturedStdout();
    const std::uint64_t received = userLinesToSlowCallback;
    const std::uint64_t counted = userLeftOutToSlowCallback;
    // Waits for a call under way; none may have begun after the shutdown.
    EXPECT_EQ(ZORV_UnregisterLoggingHandler(&TakeLineSlowly), ZORV_ResultCode_Success);

    EXPECT_EQ(callsAfterShutdown, 0u) << "the callback was called after the shutdown returned";
    EXPECT_EQ(received + counted, made) << received << " lines received and " << counted << " counted";
    // "2026-12-16 03:30:31.123 [Warning    ] [Internal     ] Log outputs fell behind: ..."
    std::vector<std::int64_t> duringLoad;
    std::istringstream lines(console);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("] Log outputs fell behind: ") != std::string::npos) {
            const std::int64_t stamp = StampMilliseconds(std::string_view(line).substr(0, 23)).value_or(0);
            if (stamp < shutdownAt) {
                duringLoad.push_back(stamp);
            }
        }
    }
    // Half the interval, as a Warning is stamped a little after its turn.
    EXPECT_TRUE(SpacedAtLeast(duringLoad, Logging::LoggingManager::LeftOutReportInterval / 2));
    RecordProperty("lines_logged", std::to_string(made));
    RecordProperty("lines_received", std::to_string(received));
    RecordProperty("warnings_during_load", std::to_string(duringLoad.size()));
}

// What a slow callback got, in order: the number of each numbered line
// ("lag <n>"), and -1 for each "fell behind" Warning, whose User lines
// are summed apart.
std::mutex laggingMutex;
std::vector<std::int64_t> laggingEvents;
std::uint64_t laggingLeftOut = 0;
std::atomic<int> laggingWarnings{0};
void TakeLineLagging(const char* text, unsigned, unsigned) {
    const std::string_view message = CallbackMessage(text);
    {
        std::lock_guard lock(laggingMutex);
        if (message.rfind("lag ", 0) == 0) {
            laggingEvents.push_back(std::stoll(std::string(message.substr(4))));
        } else if (const auto count = LeftOutOf(message, "User")) {
            laggingEvents.push_back(-1);
            laggingLeftOut += *count;
            ++laggingWarnings;
        }
    }
    std::this_thread::sleep_for(200us);
}

// A callback taking 200 us a line while four threads log as fast as they
// can: it is told it fell behind while the overload lasts, the first
// Warning ahead of the lines that were waiting for it when it was raised
// (lines logged before the first line it missed come after it), and the
// next one after lines in between; the counts add up at the shutdown. The
// threads number their lines in the order they log them (one at a time),
// so the first number missing is the first line left out.
TEST(LoggingLimitsTest, ASlowCallbackIsToldItFellBehindAheadOfTheLinesStillWaitingForIt) {
    Testing::TemporaryHome home;
    const LeftOutReportInterval shortened(1s);
    ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "None", "logging.fileOutput.level": "None",
                               "logging.interval": 1000, "deviceDiscovery.interval": 0})"),
              ZORV_ResultCode_Success);
    {
        std::lock_guard lock(laggingMutex);
        laggingEvents.clear();
        laggingLeftOut = 0;
        laggingWarnings = 0;
    }
    ASSERT_EQ(ZORV_RegisterLoggingHandler(&TakeLineLagging, ZORV_LogLevel_Information,
                                          ZORV_LogCategoryFilter_User | ZORV_LogCategoryFilter_Internal, 0),
              ZORV_ResultCode_Success);

    std::mutex order;
    std::int64_t logged = 0;
    std::atomic<bool> stop{false};
    std::vector<std::thread> loggers;
    for (int t = 0; t < 4; ++t) {
        loggers.emplace_back([&] {
            while (!stop) {
                std::lock_guard lock(order);
                if (ZORV_AddUserMessageToLog(("lag " + std::to_string(logged)).c_str()) == ZORV_ResultCode_Success) {
                    ++logged;
                }
            }
        });
    }
    // The overload lasts until the callback has had two Warnings with lines
    // between them (a minute at most, as a failure guard).
    const auto twoWarnings = [] {
        std::lock_guard lock(laggingMutex);
        const auto first = std::find(laggingEvents.begin(), laggingEvents.end(), -1);
        return first != laggingEvents.end() && std::next(first) != laggingEvents.end() && *std::next(first) >= 0 &&
               std::find(std::next(first), laggingEvents.end(), -1) != laggingEvents.end();
    };
    const auto guard = Clock::now() + 60s;
    while (!twoWarnings() && Clock::now() < guard) {
        std::this_thread::sleep_for(10ms);
    }
    const bool toldDuringOverload = twoWarnings();
    stop = true;
    for (auto& logger : loggers) {
        logger.join();
    }
    ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_UnregisterLoggingHandler(&TakeLineLagging), ZORV_ResultCode_Success);
    EXPECT_TRUE(toldDuringOverload) << laggingWarnings << " Warnings while the threads logged";

    std::lock_guard lock(laggingMutex);
    std::vector<bool> received(static_cast<std::size_t>(logged), false);
    std::uint64_t receivedCount = 0;
    for (const std::int64_t event : laggingEvents) {
        if (event >= 0) {
            received[static_cast<std::size_t>(event)] = true;
            ++receivedCount;
        }
    }
    EXPECT_EQ(receivedCount + laggingLeftOut, static_cast<std::uint64_t>(logged))
        << receivedCount << " lines received and " << laggingLeftOut << " counted";
    const auto firstMissed = std::find(received.begin(), received.end(), false) - received.begin();
    ASSERT_LT(firstMissed, logged) << "no line was left out: no overload";
    const auto firstWarning = std::find(laggingEvents.begin(), laggingEvents.end(), -1);
    EXPECT_TRUE(std::any_of(firstWarning, laggingEvents.end(),
                            [&](std::int64_t event) { return event >= 0 && event < firstMissed; }))
        << "the first Warning came behind every line logged before the first line left out (" << firstMissed
        << ")";
    RecordProperty("lines_logged", std::to_string(logged));
    RecordProperty("lines_received", std::to_string(receivedCount));
}

// What a callback taking 20 ms for each "held" line got: those lines, and
// the User lines its "fell behind" Warnings counted.
std::atomic<std::uint64_t> heldLinesReceived{0};
std::atomic<std::uint64_t> heldLinesCounted{0};
void TakeHeldLineVerySlowly(const char* text, unsigned, unsigned) {
    const std::string_view message = CallbackMessage(text);
    if (message.rfind("held ", 0) == 0) {
        ++heldLinesReceived;
        std::this_thread::sleep_for(20ms);
    } else if (const auto count = LeftOutOf(message, "User")) {
        heldLinesCounted += *count;
    }
}

// A callback taking 20 ms a line with 2,000 lines waiting for it (40 s of
// its time, within the callbacks' room) holds up neither the files nor the
// shutdown: the worker hands it lines for one interval at a time, so a line
// logged once it has begun reaches the file while most of them still wait;
// the shutdown hands it lines for a second at most and counts the rest in
// the last Warning, which it gets before the return. Both are decided by
// what the callback had got, not by a time.
TEST(LoggingLimitsTest, ASlowCallbackHoldsUpNeitherTheFilesNorTheShutdown) {
    Testing::TemporaryHome home;
    ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "None", "logging.fileOutput.level": "Information",
                               "logging.interval": 200, "deviceDiscovery.interval": 0})"),
              ZORV_ResultCode_Success);
    heldLinesReceived = 0;
    heldLinesCounted = 0;
    ASSERT_EQ(ZORV_RegisterLoggingHandler(&TakeHeldLineVerySlowly, ZORV_LogLevel_Information,
                                          ZORV_LogCategoryFilter_User | ZORV_LogCategoryFilter_Internal, 0),
              ZORV_ResultCode_Success);
    constexpr std::uint64_t Lines = 2000;
    for (std::uint64_t i = 0; i < Lines; ++i) {
        ASSERT_EQ(ZORV_AddUserMessageToLog(("held " + std::to_string(i)).c_str()), ZORV_ResultCode_Success);
    }
    const auto guard = Clock::now() + 60s;
    while (heldLinesReceived == 0 && Clock::now() < guard) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_GT(heldLinesReceived, 0u) << "the callback got no line";

    const std::string later = "held later, logged while the callback is behind";
    ASSERT_EQ(ZORV_AddUserMessageToLog(later.c_str()), ZORV_ResultCode_Success);
    const auto inFiles = [&] {
        const std::vector<std::string> messages = Testing::LogFileMessages(LogFolder(home));
        return std::find(messages.begin(), messages.end(), later) != messages.end();
    };
    while (!inFiles() && Clock::now() < guard) {
        std::this_thread::sleep_for(50ms);
    }
    const std::uint64_t receivedMeanwhile = heldLinesReceived;
    EXPECT_TRUE(inFiles()) << "the line never reached the file";
    EXPECT_LT(receivedMeanwhile, Lines) << "the file got the line only once the callback had every line before it";

    ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
    const std::uint64_t received = heldLinesReceived;
    EXPECT_EQ(ZORV_UnregisterLoggingHandler(&TakeHeldLineVerySlowly), ZORV_ResultCode_Success);
    EXPECT_LT(received, Lines + 1) << "the shutdown waited for the callback to take every line";
    EXPECT_EQ(received + heldLinesCounted, Lines + 1) << received << " lines received and " << heldLinesCounted
                                                  << " counted";
}

// Writing well past a small folder bound: the library's own files stay
// within it (plus the file being written), the newest lines are all kept,
// the oldest go first, and another program's files are never touched.
TEST(LoggingLimitsTest, TheLogFolderStaysWithinItsBoundKeepingTheNewestLines) {
    Testing::TemporaryHome home;
    const fs::path folder = LogFolder(home);
    fs::create_directories(folder);
    const std::string foreign(3 << 20, 'x');
    std::ofstream(folder / "notes.txt", std::ios::binary) << foreign;
    std::ofstream(folder / "2020-01-01.json", std::ios::binary) << "{\n  \"message\": \"old\"\n}\n";

    constexpr std::uint64_t MaxFile = 32 << 10;
    ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "None", "logging.fileOutput.maxFileSize": 32,
                               "logging.fileOutput.maxFolderSize": 1, "logging.interval": 0,
                               "deviceDiscovery.interval": 0})"),
              ZORV_ResultCode_Success);
    // About 4 MiB of lines.
    constexpr int Messages = 20000;
    for (int i = 0; i < Messages; ++i) {
        ASSERT_EQ(ZORV_AddUserMessageToLog(("message " + std::to_string(i)).c_str()), ZORV_ResultCode_Success);
    }
    ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);

    std::uint64_t own = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != "notes.txt") {
            own += entry.file_size();
        }
    }
    EXPECT_LE(own, (1u << 20) + MaxFile) << "the library's files take " << own << " bytes";
    EXPECT_GT(own, (1u << 20) - MaxFile) << "more was removed than the bound asks";
    std::ifstream kept(folder / "notes.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), foreign);
    EXPECT_FALSE(fs::exists(folder / "2020-01-01.json")) << "the oldest file goes first";

    // What is left is the newest lines, none missing among them.
    std::vector<int> numbers;
    for (const std::string& message : Testing::LogFileMessages(folder)) {
        if (message.rfind("ZORV_AddUserMessageToLog", 0) != 0 && message.rfind("message ", 0) == 0) {
            numbers.push_back(std::stoi(message.substr(8)));
        }
    }
    std::sort(numbers.begin(), numbers.end());
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), Messages - 1);
    EXPECT_GT(numbers.size(), 2000u);
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        ASSERT_EQ(numbers[i], numbers[i - 1] + 1) << "a line missing among the newest";
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl
