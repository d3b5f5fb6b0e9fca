#include "logging/loggingmanager.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "filesystem/filesystemmanager.h"
#include "filesystem/outfilestream.h"
#include "logging/filelogger.h"
#include "settings/settingsmanager.h"
#include "support/logfilemessages.h"
#include "support/signal.h"
#include "support/testenvironment.h"
#include "threading/callbackdelivery.h"
#include "threading/deferredcallbacks.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Logging {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One call of an application log callback, as the C interface delivers it.
struct Call {
    char callback;  // which test callback received it
    std::string text;
    unsigned length;
    unsigned userData;
    std::thread::id thread;

    std::string Member(const char* name) const {
        const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
        return json.is_object() && json.contains(name) ? json[name].get<std::string>() : std::string("<none>");
    }
    std::string Message() const { return Member("message"); }
};

// Callbacks are plain C function pointers, so what they receive is kept in
// one process-wide record that each test clears.
class CallRecord {
public:
    void Add(Call call) {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(std::move(call));
        }
        changed_.notify_all();
    }

    std::vector<Call> All() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    // Messages received by one callback, in order.
    std::vector<std::string> Messages(char callback) const {
        std::vector<std::string> messages;
        for (const auto& call : All()) {
            if (call.callback == callback) {
                messages.push_back(call.Message());
            }
        }
        return messages;
    }

    bool Has(char callback, const std::string& message) const {
        const auto messages = Messages(callback);
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }

    bool WaitFor(char callback, const std::string& message, std::chrono::milliseconds timeout) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] {
            return std::any_of(calls_.begin(), calls_.end(),
                               [&](const Call& c) { return c.callback == callback && c.Message() == message; });
        });
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Call> calls_;
};

CallRecord& Calls() {
    static CallRecord record;
    return record;
}

void Record(char callback, const char* text, unsigned length, unsigned userData) {
    Calls().Add({callback, text, length, userData, std::this_thread::get_id()});
}

void CallbackA(const char* text, unsigned length, unsigned userData) { Record('A', text, length, userData); }
void CallbackB(const char* text, unsigned length, unsigned userData) { Record('B', text, length, userData); }
void NeverRegistered(const char*, unsigned, unsigned) {}

LoggingManager* selfRemovingManager = nullptr;
void RemovesItself(const char* text, unsigned length, unsigned userData) {
    Record('S', text, length, userData);
    EXPECT_EQ(selfRemovingManager->UnregisterLoggingHandler(&RemovesItself), ResultCode::Success);
}

// Logs none, one or two lines of its own for each line it gets, in turn, so
// that its lines and the lines logged after them share the queue's slots out
// differently from batch to batch. Past a thousand lines it logs no more, so
// that were it fed its own lines it would come to an end.
LoggingManager* echoingManager = nullptr;
std::atomic<unsigned> echoCalls{0};
void Echoes(const char* text, unsigned length, unsigned userData) {
    Record('E', text, length, userData);
    const unsigned call = echoCalls++;
    for (unsigned echoes = call < 1000 ? call % 3 : 0; echoes > 0; --echoes) {
        echoingManager->LogLine(LogLevel::Information, LogCategory::User, "echo");
    }
}

std::string Hex(ZORV_LoggingCallback callback) {
    char text[32];
    std::snprintf(text, sizeof text, "%" PRIXPTR, reinterpret_cast<std::uintptr_t>(callback));
    return text;
}

class LoggingManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Calls().Clear(); }
    void TearDown() override {
        manager_.reset();
        selfRemovingManager = nullptr;
        echoingManager = nullptr;
    }

    // A manager over the real settings, file logger and files under a
    // temporary HOME, configured by name=value lines.
    LoggingManager& Make(const std::string& settingsText,
                         std::shared_ptr<File::IOutFileStream> stream = std::make_shared<File::OutFileStream>()) {
        manager_.reset();
        auto settings = std::make_shared<Settings::SettingsManager>();
        EXPECT_EQ(settings->UpdateSystemSettings(settingsText), ResultCode::Success);
        auto fileLogger =
            std::make_shared<FileLogger>(std::make_shared<FileSystem::FileSystemManager>(settings), std::move(stream));
        manager_ =
            std::make_unique<LoggingManager>(settings, fileLogger, std::make_shared<Utilities::StringUtilities>());
        return *manager_;
    }

    // Messages of every JSON object in the log files, in file order.
    std::vector<std::string> FileMessages() const {
        std::vector<std::string> messages;
        const fs::path folder = home_.Path() / "Corvelin" / "QV" / "Logs";
        if (!fs::exists(folder)) {
            return messages;
        }
        std::set<fs::path> files{fs::directory_iterator(folder), fs::directory_iterator()};
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            std::string content = text.str();
            for (std::size_t start = 0, end; (end = content.find("}\n", start)) != std::string::npos; start = end + 2) {
                messages.push_back(nlohmann::ordered_json::parse(content.substr(start, end + 1 - start))["message"]
                                       .get<std::string>());
            }
        }
        return messages;
    }

    Testing::TemporaryHome home_;
    std::unique_ptr<LoggingManager> manager_;
};

const std::regex semiStructuredLine(
    R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[([A-Za-z ]{11})\] \[([A-Za-z ]{13})\] (.*)\n)");

TEST_F(LoggingManagerTest, RefusesLevelsAndCategoriesThatItemsNeverCarry) {
    auto& manager = Make("logging.interval=0");
    EXPECT_EQ(manager.AddTextToLog(LogLevel::None, LogCategory::User, "x"), ResultCode::InvalidArgument);
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Unknown, LogCategory::User, "x"), ResultCode::InvalidArgument);
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Error, LogCategory::Unknown, "x"), ResultCode::InvalidArgument);
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Critical, LogCategory::User, "x"), ResultCode::Success);
}

TEST_F(LoggingManagerTest, ByDefaultWarningsReachTheConsoleAndEverythingTheFile) {
    auto& manager = Make("logging.interval=0");
    manager.Start();
    testing::internal::CaptureStdout();
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Warning, LogCategory::Communication, "careful"), ResultCode::Success);
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Information, LogCategory::User, "fine"), ResultCode::Success);
    const std::string console = testing::internal::GetCapturedStdout();

    std::smatch match;
    ASSERT_TRUE(std::regex_match(console, match, semiStructuredLine)) << console;
    EXPECT_EQ(match[1], "Warning    ");
    EXPECT_EQ(match[2], "Communication");
    EXPECT_EQ(match[3], "careful");

    const fs::path folder = home_.Path() / "Corvelin" / "QV" / "Logs";
    EXPECT_EQ(FileMessages(), (std::vector<std::string>{"File logging output directory: \"" + folder.string() + "\"",
                                                        "careful", "fine"}));
}

TEST_F(LoggingManagerTest, ConsoleFollowsItsFormatAndLevelSettings) {
    {
        auto& manager = Make("logging.interval=0\nlogging.consoleOutput.level=None");
        manager.Start();
        testing::internal::CaptureStdout();
        EXPECT_EQ(manager.AddTextToLog(LogLevel::Critical, LogCategory::User, "quiet"), ResultCode::Success);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
    {
        auto& manager = Make(
            "logging.interval=0\nlogging.consoleOutput.level=Information\n"
            "logging.consoleOutput.format=ConcatenatedJson");
        manager.Start();
        testing::internal::CaptureStdout();
        EXPECT_EQ(manager.AddTextToLog(LogLevel::Information, LogCategory::User, "loud"), ResultCode::Success);
        const std::string console = testing::internal::GetCapturedStdout();
        const auto json = nlohmann::ordered_json::parse(console, nullptr, false);
        ASSERT_TRUE(json.is_object()) << console;
        EXPECT_EQ(json["message"], "loud");
        EXPECT_EQ(console.substr(console.size() - 2), "}\n");
    }
}

TEST_F(LoggingManagerTest, WithoutFileLoggingTheConsoleShowsWhatTheFileWould) {
    auto& manager = Make("logging.interval=0", nullptr);
    testing::internal::CaptureStdout();
    manager.Start();
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Information, LogCategory::User, "hello"), ResultCode::Success);
    const std::string console = testing::internal::GetCapturedStdout();

    EXPECT_NE(console.find(" [Error      ] [Internal     ] File logging is not available due to a resource "
                           "allocation error. Console logging has been enabled for this session\n"),
              std::string::npos)
        << console;
    EXPECT_NE(console.find(" [Information] [User         ] hello\n"), std::string::npos) << console;
}

TEST_F(LoggingManagerTest, WithoutASettingsReaderStartOnlyStartsTheWorker) {
    // Counts the file logger's initialisations and takes no lines.
    class CountingFileLogger : public IFileLogger {
    public:
        bool Initialize(std::shared_ptr<Settings::IGetSetting>, ILoggingEnumConverter&, IAddTextToLog&) override {
            ++initializations;
            return false;
        }
        std::optional<LogFormat> GetRequiredFormatForItem(const LogItem&) const override {
            return std::nullopt;
        }
        bool TakesLevel(LogLevel) const override { return false; }
        void AddLogItem(const std::string&, const std::tm&) override {}
        FileLineCounts TakeLineCounts() override { return {}; }
        std::string GetWriteFailure() const override { return {}; }
        std::vector<std::string> TakeNotices() override { return {}; }
        void Close() override {}
        void LetGoOfFolder() override {}
        int initializations = 0;
    };
    const auto fileLogger = std::make_shared<CountingFileLogger>();
    LoggingManager manager(nullptr, fileLogger, std::make_shared<Utilities::StringUtilities>());
    testing::internal::CaptureStdout();
    manager.Start();
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Information, LogCategory::User, "not for the console"),
              ResultCode::Success);
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Warning, LogCategory::User, "for the console"), ResultCode::Success);
    manager.Stop();
    const std::string console = testing::internal::GetCapturedStdout();

    EXPECT_EQ(fileLogger->initializations, 0);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(console, match, semiStructuredLine)) << console;
    EXPECT_EQ(match[3], "for the console");
}

TEST_F(LoggingManagerTest, HandlersReceiveTheJsonOfTheItemsTheirLevelAndCategoriesAccept) {
    auto& manager = Make("logging.interval=0");
    ASSERT_EQ(manager.RegisterLoggingHandler(&CallbackA, ZORV_LogLevel_Error, ZORV_LogCategoryFilter_Internal, 77),
              ResultCode::Success);
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Critical, LogCategory::Internal, "critical"), ResultCode::Success);
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Error, LogCategory::Internal, "error"), ResultCode::Success);
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Warning, LogCategory::Internal, "too verbose"), ResultCode::Success);
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Error, LogCategory::User, "other category"), ResultCode::Success);

    const auto calls = Calls().All();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Message(), "critical");
    EXPECT_EQ(calls[0].Member("level"), "Critical");
    EXPECT_EQ(calls[1].Message(), "error");
    for (const auto& call : calls) {
        EXPECT_EQ(call.text.rfind("{\n  \"timestamp\": \"", 0), 0u);
        EXPECT_EQ(call.text.substr(call.text.size() - 2), "}\n");
        EXPECT_EQ(call.length, call.text.size());
        EXPECT_EQ(call.userData, 77u);
    }
}

TEST_F(LoggingManagerTest, RegistrationIsLoggedFirstAndKeepsOneEntryPerCallback) {
    auto& manager = Make("logging.interval=0");
    EXPECT_EQ(manager.RegisterLoggingHandler(&CallbackA, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_All, 1),
              ResultCode::Success);

    EXPECT_EQ(manager.RegisterLoggingHandler(nullptr, 4, 2, 7), ResultCode::InvalidArgument);
    EXPECT_EQ(manager.UnregisterLoggingHandler(nullptr), ResultCode::InvalidArgument);
    EXPECT_EQ(manager.UnregisterLoggingHandler(&NeverRegistered), ResultCode::Success);

    EXPECT_EQ(manager.RegisterLoggingHandler(&CallbackB, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_All, 5),
              ResultCode::Success);
    EXPECT_EQ(manager.RegisterLoggingHandler(&CallbackB, ZORV_LogLevel_Error, ZORV_LogCategoryFilter_User, 6),
              ResultCode::Success);
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Warning, LogCategory::User, "warning"), ResultCode::Success);
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Error, LogCategory::User, "error"), ResultCode::Success);

    EXPECT_EQ(
        Calls().Messages('A'),
        (std::vector<std::string>{
            "RegisterLoggingHandler(handlerFn=0x0, loggingLevel=4, categoryFilter=2, userData=7)",
            "UnregisterLoggingHandler(handlerFn=0x0)",
            "UnregisterLoggingHandler(handlerFn=0x" + Hex(&NeverRegistered) + ")",
            "RegisterLoggingHandler(handlerFn=0x" + Hex(&CallbackB) +
                ", loggingLevel=5, categoryFilter=4294967295, userData=5)",
            "RegisterLoggingHandler(handlerFn=0x" + Hex(&CallbackB) + ", loggingLevel=3, categoryFilter=1, userData=6)",
            "warning",
            "error",
        }));
    const auto calls = Calls().All();
    std::vector<unsigned> userDataOfB;
    for (const auto& call : calls) {
        if (call.callback == 'B') {
            userDataOfB.push_back(call.userData);
        }
    }
    // B still had its first registration when its second call was logged.
    EXPECT_EQ(Calls().Messages('B'), (std::vector<std::string>{"RegisterLoggingHandler(handlerFn=0x" + Hex(&CallbackB) +
                                                                   ", loggingLevel=3, categoryFilter=1, userData=6)",
                                                               "error"}));
    EXPECT_EQ(userDataOfB, (std::vector<unsigned>{5, 6}));
}

TEST_F(LoggingManagerTest, AHandlerMayUnregisterItselfFromInsideItsCallback) {
    for (const char* settings : {"logging.interval=0", "logging.interval=5"}) {
        SCOPED_TRACE(settings);
        Calls().Clear();
        auto& manager = Make(settings);
        selfRemovingManager = &manager;
        manager.Start();
        EXPECT_EQ(
            manager.RegisterLoggingHandler(&RemovesItself, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_User, 0),
                  ResultCode::Success);
        EXPECT_EQ(manager.RegisterLoggingHandler(&CallbackA, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_User, 0),
                  ResultCode::Success);
        for (const char* message : {"one", "two", "three"}) {
            EXPECT_EQ(manager.AddTextToLog(LogLevel::Information, LogCategory::User, message), ResultCode::Success);
        }
        EXPECT_TRUE(Calls().WaitFor('A', "three", 60s));
        manager.Stop();

        EXPECT_EQ(Calls().Messages('S'), std::vector<std::string>{"one"});
        EXPECT_EQ(Calls().Messages('A'), (std::vector<std::string>{"one", "two", "three"}));
    }
}

TEST_F(LoggingManagerTest, TheWorkerWritesInBatchesOnItsOwnThread) {
    auto& manager = Make("logging.interval=20");
    EXPECT_EQ(manager.RegisterLoggingHandler(&CallbackA, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_User, 0),
              ResultCode::Success);
    manager.Start();
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Information, LogCategory::User, "batched"), ResultCode::Success);
    ASSERT_TRUE(Calls().WaitFor('A', "batched", 60s));
    EXPECT_NE(Calls().All().back().thread, std::this_thread::get_id());
}

TEST_F(LoggingManagerTest, StopWakesTheWorkerAndWritesOutTheQueueAtOnce) {
    auto& manager = Make("logging.interval=60000");
    EXPECT_EQ(manager.RegisterLoggingHandler(&CallbackA, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_User, 0),
              ResultCode::Success);
    manager.Start();
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Information, LogCategory::User, "queued"), ResultCode::Success);
    EXPECT_TRUE(Calls().Messages('A').empty());

    const auto before = std::chrono::steady_clock::now();
    manager.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 20s);  // far below the 60 s interval
    EXPECT_EQ(Calls().Messages('A'), std::vector<std::string>{"queued"});

    // Stopped: written at once again.
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Information, LogCategory::User, "immediate"), ResultCode::Success);
    EXPECT_EQ(Calls().Messages('A'), (std::vector<std::string>{"queued", "immediate"}));
    EXPECT_EQ(Calls().All().back().thread, std::this_thread::get_id());
}

TEST_F(LoggingManagerTest, DestructionWritesOutTheQueue) {
    auto& manager = Make("logging.interval=60000");
    EXPECT_EQ(manager.RegisterLoggingHandler(&CallbackA, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_User, 0),
              ResultCode::Success);
    manager.Start();
    EXPECT_EQ(manager.AddTextToLog(LogLevel::Information, LogCategory::User, "last words"), ResultCode::Success);
    manager_.reset();
    EXPECT_EQ(Calls().Messages('A'), std::vector<std::string>{"last words"});
    EXPECT_EQ(FileMessages().back(), "last words");
}

TEST_F(LoggingManagerTest, NoLineIsLostOrReorderedWhenStopRacesWithLoggingThreads) {
    auto& manager = Make("logging.interval=1");
    EXPECT_EQ(manager.RegisterLoggingHandler(&CallbackA, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_User, 0),
              ResultCode::Success);
    manager.Start();

    constexpr std::size_t threads = 4;
    constexpr int linesPerThread = 400;
    Testing::Signal halfway;
    std::vector<std::thread> loggers;
    for (std::size_t t = 0; t < threads; ++t) {
        loggers.emplace_back([&, t] {
            for (int i = 0; i < linesPerThread; ++i) {
                EXPECT_EQ(manager.AddTextToLog(LogLevel::Information, LogCategory::User,
                                               std::to_string(t) + ":" + std::to_string(i)),
                          ResultCode::Success);
                if (t == 0 && i == linesPerThread / 2) {
                    halfway.Set();
                }
            }
        });
    }
    ASSERT_TRUE(halfway.WaitFor(60s));
    manager.Stop();
    for (auto& logger : loggers) {
        logger.join();
    }

    std::vector<int> next(threads, 0);
    for (const auto& message : Calls().Messages('A')) {
        const auto colon = message.find(':');
        const std::size_t t = std::stoul(message.substr(0, colon));
        EXPECT_EQ(std::stoi(message.substr(colon + 1)), next[t]) << "thread " << t;
        next[t] = std::stoi(message.substr(colon + 1)) + 1;
    }
    EXPECT_EQ(next, std::vector<int>(threads, linesPerThread));
}

TEST_F(LoggingManagerTest, SaysWhetherAnyOutputTakesALevelAndCategory) {
    // Console at Warning, file at Error: Communication lines at Information
    // reach nothing until a handler takes them.
    auto& manager = Make("logging.interval=0\nlogging.fileOutput.level=Error");
    manager.Start();
    EXPECT_TRUE(manager.IsLogged(LogLevel::Warning, LogCategory::User));
    EXPECT_FALSE(manager.IsLogged(LogLevel::Information, LogCategory::Communication));
    EXPECT_FALSE(manager.IsLogged(LogLevel::None, LogCategory::User));
    EXPECT_FALSE(manager.IsLogged(LogLevel::Error, LogCategory::Unknown));

    ASSERT_EQ(manager.RegisterLoggingHandler(&CallbackA, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_Communication, 0), ResultCode::Success);
    EXPECT_TRUE(manager.IsLogged(LogLevel::Information, LogCategory::Communication));
    EXPECT_FALSE(manager.IsLogged(LogLevel::Information, LogCategory::User));
    ASSERT_EQ(manager.UnregisterLoggingHandler(&CallbackA), ResultCode::Success);
    EXPECT_FALSE(manager.IsLogged(LogLevel::Information, LogCategory::Communication));
}

TEST_F(LoggingManagerTest, ADeferredMessageIsMadeOnlyWhenWantedAndOnlyWhereItIsWritten) {
    auto& manager = Make("logging.interval=60000\nlogging.fileOutput.level=Error");
    manager.Start();
    int built = 0;
    std::thread::id builtOn;
    const auto build = [&] {
        ++built;
        builtOn = std::this_thread::get_id();
        return std::string("RX\tline");
    };
    EXPECT_EQ(manager.AddDeferredTextToLog(LogLevel::Information, LogCategory::Communication, build),
              ResultCode::Success);
    EXPECT_EQ(built, 0);
    EXPECT_EQ(manager.AddDeferredTextToLog(LogLevel::Information, LogCategory::Communication, nullptr),
              ResultCode::InvalidArgument);

    ASSERT_EQ(manager.RegisterLoggingHandler(&CallbackA, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_Communication, 0), ResultCode::Success);
    manager.LogLine(LogLevel::Information, LogCategory::Communication, "before");
    EXPECT_EQ(manager.AddDeferredTextToLog(LogLevel::Information, LogCategory::Communication, build),
              ResultCode::Success);
    manager.LogLine(LogLevel::Warning, LogCategory::Communication, "after");
    EXPECT_EQ(built, 0);  // queued as it is
    manager.Stop();
    EXPECT_EQ(built, 1);
    // Escaped like any message, in the order logged, with its own level.
    EXPECT_EQ(Calls().Messages('A'), (std::vector<std::string>{"before", "RX\\tline", "after"}));
    const auto calls = Calls().All();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].Member("level"), "Information");
    EXPECT_EQ(calls[1].Member("category"), "Communication");
    EXPECT_LE(calls[0].Member("timestamp"), calls[1].Member("timestamp"));
    EXPECT_LE(calls[1].Member("timestamp"), calls[2].Member("timestamp"));
}

// Several threads queue lines of every form while the worker drains and
// gives slots back: every line arrives whole, each thread's in its order.
TEST_F(LoggingManagerTest, LinesQueuedFromManyThreadsArriveWholeAndInEachThreadsOrder) {
    constexpr int Threads = 4;
    constexpr int LinesPerThread = 1500;
    auto& manager = Make(
        "logging.interval=1\nlogging.consoleOutput.level=None\nlogging.fileOutput.maxFileSize=102400");
    manager.Start();
    const Logging::IAddTextToLog::PartsBuilder join = [](std::string_view head, std::string_view data) {
        return std::string(head) + "~" + std::string(data);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&manager, &join, t] {
            for (int i = 0; i < LinesPerThread; ++i) {
                const std::string text = "t" + std::to_string(t) + " " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 300), '.');
                switch (i % 3) {
                    case 0:
                        EXPECT_EQ(manager.AddTextToLog(LogLevel::Information, LogCategory::User, text),
                                  ResultCode::Success);
                        break;
                    case 1:
                        EXPECT_EQ(manager.AddDeferredTextToLog(LogLevel::Information, LogCategory::User,
                                                               [text] { return text; }),
                                  ResultCode::Success);
                        break;
                    default:
                        EXPECT_EQ(manager.AddDeferredPartsToLog(LogLevel::Information, LogCategory::User, join,
                                                                std::string_view(text).substr(0, 3),
                                                                std::string_view(text).substr(3)),
                                  ResultCode::Success);
                        break;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    manager.Stop();
    std::vector<int> next(Threads, 0);
    std::size_t lines = 0;
    for (const std::string& message : FileMessages()) {
        if (message.rfind('t', 0) != 0) {
            continue;
        }
        ++lines;
        const int t = message[1] - '0';
        ASSERT_TRUE(t >= 0 && t < Threads) << message;
        const int i = next[static_cast<std::size_t>(t)]++;
        std::string expected =
            "t" + std::to_string(t) + " " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 300), '.');
        if (i % 3 == 2) {
            expected.insert(3, "~");  // made by the parts builder
        }
        EXPECT_EQ(message, expected);
    }
    EXPECT_EQ(lines, static_cast<std::size_t>(Threads * LinesPerThread));
}

// A parts line: the texts are copied at the call (the caller's buffers may
// change at once), the message made where it is written, queued or not.
TEST_F(LoggingManagerTest, APartsLineIsMadeFromCopiesOfItsTextsWhereItIsWritten) {
    static int built = 0;
    const Logging::IAddTextToLog::PartsBuilder join = [](std::string_view head, std::string_view data) {
        ++built;
        return std::string(head) + "|" + std::string(data);
    };
    for (const bool queueing : {true, false}) {
        SCOPED_TRACE(queueing ? "queued" : "immediate");
        built = 0;
        auto& manager = Make(std::string(queueing ? "logging.interval=60000" : "logging.interval=0") +
                             "\nlogging.fileOutput.level=Error\nlogging.consoleOutput.level=None");
        ASSERT_EQ(manager.RegisterLoggingHandler(&CallbackA, ZORV_LogLevel_Information,
                                                 ZORV_LogCategoryFilter_Communication, 0),
                  ResultCode::Success);
        manager.Start();
        Calls().Clear();
        std::string head = "RX";
        std::string data = "a\tb";
        EXPECT_EQ(manager.AddDeferredPartsToLog(LogLevel::Information, LogCategory::Communication, join, head, data),
                  ResultCode::Success);
        head = "changed";
        data = "changed";
        EXPECT_EQ(manager.AddDeferredPartsToLog(LogLevel::Information, LogCategory::Communication, nullptr, head, data),
                  ResultCode::InvalidArgument);
        EXPECT_EQ(manager.AddDeferredPartsToLog(LogLevel::None, LogCategory::Communication, join, head, data),
                  ResultCode::InvalidArgument);
        // Taken by no output: not made at all.
        EXPECT_EQ(manager.AddDeferredPartsToLog(LogLevel::Information, LogCategory::User, join, head, data),
                  ResultCode::Success);
        EXPECT_EQ(built, queueing ? 0 : 1);
        manager.Stop();
        EXPECT_EQ(built, 1);
        const auto calls = Calls().All();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Message(), "RX|a\\tb");  // escaped as any message
        EXPECT_EQ(calls[0].Member("category"), "Communication");
    }
}

TEST_F(LoggingManagerTest, StartingTwiceKeepsTheFirstWorkerAndSaysSo) {
    auto& manager = Make("logging.interval=60000");
    EXPECT_EQ(manager.RegisterLoggingHandler(&CallbackA, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_Internal, 0),
              ResultCode::Success);
    manager.Start();
    Calls().Clear();
    manager.Start();
    EXPECT_TRUE(Calls().All().empty());  // still batching

    manager.Stop();
    const auto calls = Calls().All();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].Message().rfind("File logging output directory: ", 0), 0u);
    EXPECT_EQ(calls[1].Message(), "Worker thread already started");
    EXPECT_EQ(calls[1].Member("level"), "Warning");
    EXPECT_EQ(calls[2].Message(),
              "Logging at intervals is not available due to a resource allocation error. Immediate logging will be "
              "used for this session");
    EXPECT_EQ(calls[2].Member("level"), "Error");
}

// A day file that reaches the process's file-size limit: the record that
// does not fit is cut off again, the lines are lost (one Error names the
// file and the reason to the other outputs, and the lines lost after it are
// counted, told once the file takes lines again), and then they follow the
// last whole record, so a reader parses every record of the file.
TEST_F(LoggingManagerTest, AFullFileKeepsWholeRecordsAndCountsEveryLostLine) {
    constexpr rlim_t Limit = 8192;
    constexpr int Lines = 60;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only async-signal-safe exits from here: the parent's threads do
        // not exist in this process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{Limit, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(2);
        }
        auto& manager = Make("logging.interval=0\nlogging.consoleOutput.level=None");
        if (manager.RegisterLoggingHandler(&CallbackA, ZORV_LogLevel_Warning, ZORV_LogCategoryFilter_All, 1) !=
            ResultCode::Success) {
            _exit(3);
        }
        manager.Start();
        const std::string padding(150, '.');
        for (int i = 0; i < Lines; ++i) {
            if (manager.AddTextToLog(LogLevel::Information, LogCategory::User, "line " + std::to_string(i) + padding) !=
                ResultCode::Success) {
                _exit(5);
            }
        }
        // Room again: the next lines follow the last whole record.
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &unlimited);
        for (int i = 0; i < 3; ++i) {
            if (manager.AddTextToLog(LogLevel::Information, LogCategory::User, "after " + std::to_string(i)) !=
                ResultCode::Success) {
                _exit(5);
            }
        }
        manager.Stop();
        const std::vector<std::string> warnings = Calls().Messages('A');
        const std::vector<Call> all = Calls().All();
        if (warnings.empty() || warnings[0].rfind("Unable to write 1 log line to \"", 0) != 0 ||
            warnings[0].find("File too large") == std::string::npos ||
            std::count_if(all.begin(), all.end(), [](const Call& call) { return call.Member("level") == "Error"; }) !=
                1) {
            _exit(4);
        }
        std::uint64_t lost = 0;
        for (const std::string& warning : warnings) {
            if (warning.rfind("Unable to write ", 0) != 0) {
                _exit(4);
            }
            lost += std::stoull(warning.substr(std::strlen("Unable to write ")));
        }
        std::ofstream(home_.Path() / "lost") << lost;
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "2: no limit, 3: no handler, 4: not one Error naming the failure and counts, 5: a line refused";

    const std::vector<std::string> records = Testing::LogFileMessages(home_.Path() / "Corvelin" / "QV" / "Logs");
    ASSERT_GE(records.size(), 5u);
    EXPECT_EQ(records.front().rfind("File logging output directory: ", 0), 0u);
    // Whole records only, in order: the lines that fitted, then the later ones.
    const std::size_t fitted = records.size() - 4;
    EXPECT_GT(fitted, 0u);
    EXPECT_LT(fitted, static_cast<std::size_t>(Lines));
    std::uint64_t told = 0;
    std::ifstream(home_.Path() / "lost") >> told;
    EXPECT_EQ(told, Lines - fitted) << "the lost lines told do not add up";
    for (std::size_t i = 0; i < fitted; ++i) {
        EXPECT_EQ(records[1 + i].rfind("line " + std::to_string(i) + ".", 0), 0u) << records[1 + i];
    }
    EXPECT_EQ(std::vector<std::string>(records.end() - 3, records.end()),
              (std::vector<std::string>{"after 0", "after 1", "after 2"}));
}

// A burst of queued lines is written before the interval ends, so the queue
// never holds more than a bounded batch; the lines stay in order.
TEST_F(LoggingManagerTest, ABacklogOfQueuedLinesIsWrittenBeforeTheIntervalEnds) {
    constexpr int BacklogTestLines = 5000;
    auto& manager = Make(
        "logging.interval=600000\nlogging.consoleOutput.level=None\nlogging.fileOutput.maxFileSize=102400");
    manager.Start();
    for (int i = 0; i < BacklogTestLines; ++i) {
        ASSERT_EQ(manager.AddTextToLog(LogLevel::Information, LogCategory::User, "burst " + std::to_string(i)),
                  ResultCode::Success);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<std::string> written = FileMessages();
    while (written.size() < 4097 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        written = FileMessages();
    }
    ASSERT_GE(written.size(), 4097u) << "the backlog was not written while the interval ran";
    for (std::size_t i = 1; i < written.size(); ++i) {
        EXPECT_EQ(written[i], "burst " + std::to_string(i - 1));
    }
    manager.Stop();
    EXPECT_EQ(FileMessages().size(), static_cast<std::size_t>(BacklogTestLines) + 1);
}

// Queued lines go into slots earlier batches gave back: a short text after a
// long one, a deferred line after a text and a text after a deferred line
// each come out whole, batch after batch.
TEST_F(LoggingManagerTest, LinesQueuedIntoReusedSlotsComeOutWholeBatchAfterBatch) {
    auto& manager = Make(
        "logging.interval=10\nlogging.consoleOutput.level=None\nlogging.fileOutput.maxFileSize=102400");
    manager.Start();
    std::vector<std::string> expected;
    for (int round = 0; round < 6; ++round) {
        const int lines = round % 2 == 0 ? 40 : 7;
        for (int i = 0; i < lines; ++i) {
            const std::string id = std::to_string(round) + "." + std::to_string(i);
            switch ((i + round) % 3) {
                case 0:
                    expected.push_back(std::string(600, 'x') + id);
                    ASSERT_EQ(manager.AddTextToLog(LogLevel::Information, LogCategory::User, expected.back()),
                              ResultCode::Success);
                    break;
                case 1:
                    expected.push_back(id);
                    ASSERT_EQ(manager.AddTextToLog(LogLevel::Information, LogCategory::User, id),
                              ResultCode::Success);
                    break;
                default:
                    expected.push_back("deferred " + id);
                    ASSERT_EQ(manager.AddDeferredTextToLog(LogLevel::Information, LogCategory::User,
                                                           [text = expected.back()] { return text; }),
                              ResultCode::Success);
                    break;
            }
        }
        // Written before the next round, so each round fills reused slots.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (FileMessages().size() < expected.size() + 1 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    manager.Stop();
    std::vector<std::string> written = FileMessages();
    ASSERT_FALSE(written.empty());
    written.erase(written.begin());
    EXPECT_EQ(written, expected);
}

// The lines a callback logs go to the file but to no callback, and the
// queue's slots they took carry no such mark to the lines put there later:
// each line logged outside the callback reaches it once, batch after batch.
TEST_F(LoggingManagerTest, LinesACallbackLogsReachNoCallbackAndLeaveTheirSlotsUnmarked) {
    auto& manager = Make("logging.interval=10\nlogging.consoleOutput.level=None");
    echoingManager = &manager;
    echoCalls = 0;
    ASSERT_EQ(manager.RegisterLoggingHandler(&Echoes, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_User, 0),
              ResultCode::Success);
    manager.Start();
    std::vector<std::string> expected;
    for (int i = 0; i < 30; ++i) {
        expected.push_back("line " + std::to_string(i));
        ASSERT_EQ(manager.AddTextToLog(LogLevel::Information, LogCategory::User, expected.back()),
                  ResultCode::Success);
        // Its echoes are queued once it has arrived; the next line follows.
        ASSERT_TRUE(Calls().WaitFor('E', expected.back(), 60s));
    }
    manager.Stop();
    EXPECT_EQ(Calls().Messages('E'), expected);
    const std::vector<std::string> written = FileMessages();
    EXPECT_EQ(std::count(written.begin(), written.end(), "echo"), 30);
}

// The log file's stream; once armed, its next write waits until the test
// lets it go, so the worker stays inside one service meanwhile.
class HeldStream final : public File::IOutFileStream {
public:
    void Open(const std::string& path) override { stream_.Open(path); }
    File::OpenRegularFileStatus OpenRegularFile(const std::string& path, File::OpenRegularFileMode mode,
                                                std::uint64_t& size, std::string& error) override {
        return stream_.OpenRegularFile(path, mode, size, error);
    }
    void Close() override { stream_.Close(); }
    bool IsOpen() const override { return stream_.IsOpen(); }
    void Write(const std::string& text) override { stream_.Write(text); }
    bool AppendWhole(const std::string& text, std::string& error) override {
        std::unique_lock lock(mutex_);
        if (armed_) {
            held_ = true;
            changed_.wait_for(lock, 60s, [&] { return released_; });
        }
        return stream_.AppendWhole(text, error);
    }
    bool IsOpenFileAt(const std::string& path) const override { return stream_.IsOpenFileAt(path); }
    bool Lock(File::FileLockMode mode) override { return stream_.Lock(mode); }
    void Unlock() override { stream_.Unlock(); }

    // From now on, the first write is held (again, after a Release).
    void Arm() {
        std::lock_guard lock(mutex_);
        armed_ = true;
        held_ = false;
        released_ = false;
    }
    bool IsHeld() {
        std::lock_guard lock(mutex_);
        return held_;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    File::OutFileStream stream_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false;
    bool held_ = false;
    bool released_ = false;
};

// The number a "Log outputs fell behind:" Warning gives, or none.
std::optional<std::uint64_t> LeftOutCount(const std::string& message) {
    static const std::string prefix = "Log outputs fell behind: ";
    if (message.rfind(prefix, 0) != 0) {
        return std::nullopt;
    }
    return std::stoull(message.substr(prefix.size()));
}

// Holds the worker inside a service and, meanwhile, logs Information lines
// "<tag> info <n>" past the queue's room, then `warnings` Warnings
// "<tag> warning <n>"; lets the worker go. The Information lines logged.
int OverflowWhileHeld(LoggingManager& manager, HeldStream& stream, const std::string& tag, int warnings) {
    stream.Arm();
    // A backlog wakes the worker; its first write holds it. No more is
    // logged until then, so nothing is left out before its service began.
    int information = 0;
    for (; information < static_cast<int>(LoggingManager::BacklogLines); ++information) {
        EXPECT_EQ(manager.AddTextToLog(LogLevel::Information, LogCategory::User,
                                       tag + "info " + std::to_string(information)),
                  ResultCode::Success);
    }
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!stream.IsHeld()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the worker never began a service";
            break;
        }
        std::this_thread::sleep_for(1ms);
    }
    for (int i = 0; i < static_cast<int>(LoggingManager::QueueLines); ++i, ++information) {
        EXPECT_EQ(manager.AddTextToLog(LogLevel::Information, LogCategory::User,
                                       tag + "info " + std::to_string(information)),
                  ResultCode::Success);
    }
    for (int i = 0; i < warnings; ++i) {
        EXPECT_EQ(manager.AddTextToLog(LogLevel::Warning, LogCategory::User, tag + "warning " + std::to_string(i)),
                  ResultCode::Success);
    }
    stream.Release();
    return information;
}

// While the worker is held inside a service, callers fill the queue's room
// and go on without waiting: Information lines are left out first, so the
// Warnings logged after them are all kept, and one Warning counts what was
// left out once the room is back.
TEST_F(LoggingManagerTest, AFullQueueLeavesInformationOutFirstAndCountsIt) {
    auto stream = std::make_shared<HeldStream>();
    auto& manager = Make("logging.interval=600000\nlogging.consoleOutput.level=None\n"
                         "logging.fileOutput.maxFileSize=1048576",
                         stream);
    manager.Start();
    constexpr int Warnings = 1000;
    const int information = OverflowWhileHeld(manager, *stream, "", Warnings);
    manager.Stop();

    const std::vector<std::string> written = FileMessages();
    std::uint64_t informationWritten = 0;
    std::uint64_t leftOut = 0;
    int reports = 0;
    std::vector<std::string> warnings;
    for (const auto& message : written) {
        if (message.rfind("info ", 0) == 0) {
            ++informationWritten;
        } else if (message.rfind("warning ", 0) == 0) {
            warnings.push_back(message);
        } else if (const auto count = LeftOutCount(message)) {
            leftOut += *count;
            ++reports;
        }
    }
    EXPECT_EQ(reports, 1);
    EXPECT_GT(leftOut, 0u);
    EXPECT_EQ(informationWritten + leftOut, static_cast<std::uint64_t>(information));
    ASSERT_EQ(warnings.size(), static_cast<std::size_t>(Warnings));
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        EXPECT_EQ(warnings[i], "warning " + std::to_string(i));
    }
}

// Two overloads within the least time between "fell behind" Warnings: the
// first is told as soon as there is room, before anything logged after it;
// the second waits (the lines written meanwhile come first) and is told at
// the stop, with every line it left out, so the counts add up.
TEST_F(LoggingManagerTest, AFellBehindWarningWaitsForItsIntervalAndStopTellsTheRest) {
    auto stream = std::make_shared<HeldStream>();
    auto& manager = Make("logging.interval=600000\nlogging.consoleOutput.level=None\n"
                         "logging.fileOutput.maxFileSize=1048576",
                         stream);
    manager.SetLeftOutReportInterval(10min);
    manager.Start();
    // The files only grow here (no archive at this size), so each look
    // reads what was appended since the last one, not the megabytes before.
    std::map<fs::path, std::string> seen;
    const auto waitForFileText = [&seen, folder = home_.Path() / "Corvelin" / "QV" / "Logs"](const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        // How far each file's text was searched for this text.
        std::map<fs::path, std::size_t> searched;
        for (;;) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(folder, error)) {
                if (entry.path().extension() != ".json") {
                    continue;
                }
                std::string& known = seen[entry.path()];
                std::ifstream in(entry.path(), std::ios::binary);
                in.seekg(static_cast<std::streamoff>(known.size()));
                std::ostringstream added;
                added << in.rdbuf();
                known += added.str();
                std::size_t& upTo = searched[entry.path()];
                const std::size_t from = upTo >= text.size() ? upTo - text.size() + 1 : 0;
                upTo = known.size();
                if (known.find(text, from) != std::string::npos) {
                    return true;
                }
            }
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
    };
    int information = OverflowWhileHeld(manager, *stream, "1 ", 1);
    // Told by the service after the hold, without waiting for the stop (and
    // only then is the stream held again).
    ASSERT_TRUE(waitForFileText("Log outputs fell behind"));
    information += OverflowWhileHeld(manager, *stream, "2 ", 1);
    // The second overload's last line is written by the service after its
    // hold, which would also tell its count if the interval allowed;
    // "probe" comes after.
    ASSERT_TRUE(waitForFileText("2 warning 0"));
    ASSERT_EQ(manager.AddTextToLog(LogLevel::Warning, LogCategory::User, "probe"), ResultCode::Success);
    manager.Stop();

    const std::vector<std::string> written = FileMessages();
    std::uint64_t informationWritten = 0;
    std::vector<std::uint64_t> counts;
    std::vector<std::string> order;
    for (const auto& message : written) {
        if (message.find(" info ") != std::string::npos) {
            ++informationWritten;
        } else if (const auto count = LeftOutCount(message)) {
            counts.push_back(*count);
            order.push_back("told");
        } else if (message.rfind("2 ", 0) == 0 || message == "probe") {
            order.push_back(message);
        }
    }
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_GT(counts[0], 0u);
    EXPECT_GT(counts[1], 0u);
    EXPECT_EQ(informationWritten + counts[0] + counts[1], static_cast<std::uint64_t>(information));
    EXPECT_EQ(order, (std::vector<std::string>{"told", "2 warning 0", "probe", "told"}));
}

// A service writes the lines queued when it began and hands them to the
// callbacks, however fast lines keep coming.
TEST_F(LoggingManagerTest, ACallbackGetsLinesWhileLinesKeepComing) {
    auto& manager = Make("logging.interval=50\nlogging.consoleOutput.level=None");
    ASSERT_EQ(manager.RegisterLoggingHandler(&CallbackA, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_User, 0),
              ResultCode::Success);
    manager.Start();
    std::atomic<bool> stop{false};
    std::vector<std::thread> loggers;
    for (int t = 0; t < 3; ++t) {
        loggers.emplace_back([&] {
            while (!stop) {
                manager.LogLine(LogLevel::Information, LogCategory::User, "busy");
            }
        });
    }
    const bool delivered = Calls().WaitFor('A', "busy", 60s);
    stop = true;
    for (auto& logger : loggers) {
        logger.join();
    }
    manager.Stop();
    EXPECT_TRUE(delivered) << "no line reached the callback while the load lasted";
}

// At interval 0 a thread that runs no application code (marked with a
// delivery, as a stream's reader is) hands its lines to the logging's own
// delivery, which takes them at most once a spacing: after a taking, every
// line waits for the next, so one wake-up takes a burst. With a spacing
// longer than the test, the burst waits until the stop hands it over.
TEST_F(LoggingManagerTest, ALibraryThreadsLinesWaitOutTheSpacingAfterATaking) {
    auto& manager = Make("logging.interval=0\nlogging.consoleOutput.level=None");
    manager.SetHandOverSpacing(std::chrono::hours(24));
    ASSERT_EQ(manager.RegisterLoggingHandler(&CallbackA, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_User, 0),
              ResultCode::Success);
    manager.Start();
    Threading::CallbackDelivery readerDelivery;
    const auto logOnLibraryThread = [&](int from, int to) {
        std::thread([&, from, to] {
            const Threading::CallbackDelivery::Mark mark(readerDelivery);
            for (int line = from; line < to; ++line) {
                manager.LogLine(LogLevel::Information, LogCategory::User, "line " + std::to_string(line));
            }
        }).join();
    };
    // The first taking comes at once.
    logOnLibraryThread(0, 1);
    ASSERT_TRUE(Calls().WaitFor('A', "line 0", 60s));
    const std::thread::id handOverThread = Calls().All().back().thread;
    // A line filed while that taking runs joins it: once this thread hands
    // its own line over itself, the taking is over.
    for (int probe = 0;; ++probe) {
        const std::string text = "probe " + std::to_string(probe);
        manager.LogLine(LogLevel::Information, LogCategory::User, text);
        ASSERT_TRUE(Calls().WaitFor('A', text, 60s));
        if (Calls().All().back().thread == std::this_thread::get_id()) {
            break;
        }
    }
    constexpr int Burst = 200;
    logOnLibraryThread(1, 1 + Burst);
    // Past the default spacing, so that only the one set above holds the
    // burst; a delivery taking lines at once has had its turn meanwhile.
    std::this_thread::sleep_for(50ms);
    manager.Stop();

    std::vector<std::string> expected;
    std::vector<std::string> taken;
    int takenEarly = 0;
    for (int line = 1; line <= Burst; ++line) {
        expected.push_back("line " + std::to_string(line));
    }
    for (const Call& call : Calls().All()) {
        if (call.Message().rfind("line ", 0) == 0 && call.Message() != "line 0") {
            taken.push_back(call.Message());
            takenEarly += call.thread == handOverThread ? 1 : 0;
        }
    }
    EXPECT_EQ(takenEarly, 0) << "lines taken before the spacing had passed";
    EXPECT_EQ(taken, expected);
}

// The stop hands the callbacks the lines waiting for them; once it has
// emptied them, a line another thread logs while the stop goes on (here
// while the stopping thread runs what it held back) reaches the callbacks
// from that thread, rather than being counted as left out by a stop that
// no longer looks.
TEST_F(LoggingManagerTest, ALineLoggedOnceTheStopsHandOverIsEmptyReachesTheCallbacks) {
    auto& manager = Make("logging.interval=0\nlogging.consoleOutput.level=None");
    ASSERT_EQ(manager.RegisterLoggingHandler(&CallbackA, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_User, 0),
              ResultCode::Success);
    manager.Start();
    const auto logOnAnotherThread = [&](const std::string& text) {
        std::thread([&] { manager.LogLine(LogLevel::Information, LogCategory::User, text); }).join();
    };
    {
        // As inside a call of the C interface: this thread's hand-over of
        // "held back" waits for the scope, and so does the call after it.
        const Threading::DeferredCallbacks::Scope scope;
        manager.LogLine(LogLevel::Information, LogCategory::User, "held back");
        Threading::DeferredCallbacks::Run([&] { logOnAnotherThread("during the stop"); });
        // Another thread hands "held back" over, so the stop's held-back
        // hand-over finds nothing left and gives the hand-over back.
        logOnAnotherThread("before the stop");
        ASSERT_TRUE(Calls().Has('A', "held back"));
        manager.Stop();
    }
    EXPECT_EQ(Calls().Messages('A'), (std::vector<std::string>{"held back", "before the stop", "during the stop"}));
}

TEST_F(LoggingManagerTest, ConvertsSettingTextsExactly) {
    auto& manager = Make("");
    EXPECT_EQ(manager.GetLogLevelEnumValue("Information", LogLevel::Warning), LogLevel::Information);
    EXPECT_EQ(manager.GetLogLevelEnumValue("information", LogLevel::Warning), LogLevel::Warning);
    EXPECT_EQ(manager.GetLogLevelEnumValue(" Information", LogLevel::Warning), LogLevel::Warning);
    EXPECT_EQ(manager.GetLogLevelEnumValue("None", LogLevel::Warning), LogLevel::None);
    EXPECT_EQ(manager.GetLogFormatEnumValue("ConcatenatedJson", LogFormat::SemiStructured),
              LogFormat::ConcatenatedJson);
    EXPECT_EQ(manager.GetLogFormatEnumValue("json", LogFormat::SemiStructured), LogFormat::SemiStructured);
    EXPECT_EQ(manager.GetLogFormatEnumValue("semistructured", LogFormat::ConcatenatedJson),
              LogFormat::ConcatenatedJson);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Logging
