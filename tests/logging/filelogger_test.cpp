#include "logging/filelogger.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "filesystem/filesystemmanager.h"
#include "filesystem/outfilestream.h"
#include "logging/loggingmanager.h"
#include "settings/settingsmanager.h"
#include "support/logcapture.h"
#include "support/testenvironment.h"

namespace Corvelin::MotionControl::Logging {
namespace {

namespace fs = std::filesystem;

std::tm Time(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// `count` small files of another application's names in `folder`, made if
// need be: entries the bound does not count.
void WriteOtherNames(const fs::path& folder, int count) {
    fs::create_directories(folder);
    for (int number = 1; number <= count; ++number) {
        WriteFile(folder / ("other-" + std::to_string(number) + ".txt"), "other\n");
    }
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The real folder watch, counted: the watches open and the times their
// changes were taken.
class CountedFolderChanges final : public FileSystem::IFolderChanges {
public:
    CountedFolderChanges(std::unique_ptr<FileSystem::IFolderChanges> real, int& open, int& takings)
        : real_(std::move(real)), open_(open), takings_(takings) {
        ++open_;
    }
    ~CountedFolderChanges() override { --open_; }
    CountedFolderChanges(const CountedFolderChanges&) = delete;
    CountedFolderChanges& operator=(const CountedFolderChanges&) = delete;

    bool TakeChanges(const ChangeSink& sink) override {
        ++takings_;
        return real_->TakeChanges(sink);
    }

private:
    const std::unique_ptr<FileSystem::IFolderChanges> real_;
    int& open_;
    int& takings_;
};

// The real file system with a switch that makes renames fail, for the paths
// where the operating system refuses.
class FlakyRenameFileSystem : public FileSystem::IFileSystem {
public:
    explicit FlakyRenameFileSystem(std::shared_ptr<Settings::IGetEnvVar> environment) : real_(std::move(environment)) {}

    void BuildDirectoryPath(std::vector<std::string> components, std::string& path) const override {
        real_.BuildDirectoryPath(std::move(components), path);
    }
    void CreateDirectoryPath(const std::string& path) const override { real_.CreateDirectoryPath(path); }
    std::string GetDirectorySeperator() const override { return real_.GetDirectorySeperator(); }
    FileSystem::FileSystemStatus GetFileSize(const std::string& path, std::uint64_t& size,
                                             std::string& error) const override {
        return real_.GetFileSize(path, size, error);
    }
    FileSystem::FileSystemStatus GetFileState(const std::string& path, FileSystem::FileState& state,
                                              std::string& error) const override {
        ++fileStates;
        return real_.GetFileState(path, state, error);
    }
    std::uint64_t GetItemsInDirectoryPath(const std::string& path, KeepName keep,
                                          std::set<std::string>& items) const override {
        ++listings;
        return real_.GetItemsInDirectoryPath(path, keep, items);
    }
    std::unique_ptr<FileSystem::IFolderChanges> WatchFolder(const std::string& path,
                                                            std::string& error) const override {
        if (!watch) {
            error = "not watched";
            return nullptr;
        }
        auto changes = real_.WatchFolder(path, error);
        if (!changes) {
            return nullptr;
        }
        return std::make_unique<CountedFolderChanges>(std::move(changes), openWatches, changeTakings);
    }
    FileSystem::FileSystemStatus GetModificationTime(const std::string& path, std::int64_t& nanoseconds,
                                                     std::string& error) const override {
        return real_.GetModificationTime(path, nanoseconds, error);
    }
    FileSystem::FileSystemStatus GetSpecialDirectoryPath(FileSystem::SpecialDirectory directory, std::string& path,
                                                         std::string& error) const override {
        return real_.GetSpecialDirectoryPath(directory, path, error);
    }
    FileSystem::FileSystemStatus IsRegularFile(const std::string& path, bool& regular,
                                               std::string& error) const override {
        return real_.IsRegularFile(path, regular, error);
    }
    FileSystem::FileSystemStatus PathExists(const std::string& path, bool& exists, std::string& error) const override {
        return real_.PathExists(path, exists, error);
    }
    FileSystem::FileSystemStatus RemovePath(const std::string& path, std::string& error) const override {
        return real_.RemovePath(path, error);
    }
    FileSystem::FileSystemStatus RemoveUnlockedFile(const std::string& path, std::string& error) const override {
        return real_.RemoveUnlockedFile(path, error);
    }
    FileSystem::FileSystemStatus RemoveUnlockedFileAsSeen(const std::string& path, const FileSystem::FileState& expected,
                                                          FileSystem::FileState& found,
                                                          std::string& error) const override {
        const auto status = real_.RemoveUnlockedFileAsSeen(path, expected, found, error);
        if (status == FileSystem::FileSystemStatus::Success && afterRemoval) {
            afterRemoval(path);
        }
        return status;
    }
    FileSystem::FileSystemStatus RenamePathNoReplace(const std::string& oldPath, const std::string& newPath,
                                                     std::string& error) const override {
        if (beforeRename) {
            beforeRename(oldPath);
        }
        if (failRenames) {
            error = "refused";
            return FileSystem::FileSystemStatus::SystemError;
        }
        return real_.RenamePathNoReplace(oldPath, newPath, error);
    }

    bool failRenames = false;
    // Off: the folder cannot be watched, so the logger learns of changes
    // only by listing.
    bool watch = true;
    std::function<void(const std::string& oldPath)> beforeRename;
    // Called once the bound removed a file, as another process may act
    // right then.
    std::function<void(const std::string& path)> afterRemoval;
    mutable int listings = 0;
    mutable int fileStates = 0;
    mutable int openWatches = 0;
    mutable int changeTakings = 0;

private:
    FileSystem::FileSystemManager real_;
};

// The real stream, with a look at the file just before each append.
class WatchedStream final : public File::IOutFileStream {
public:
    void Open(const std::string& path) override { real_.Open(path); }
    File::OpenRegularFileStatus OpenRegularFile(const std::string& path, File::OpenRegularFileMode mode,
                                                std::uint64_t& size, std::string& error) override {
        return real_.OpenRegularFile(path, mode, size, error);
    }
    void Close() override { real_.Close(); }
    bool IsOpen() const override { return real_.IsOpen(); }
    void Write(const std::string& text) override { real_.Write(text); }
    bool AppendWhole(const std::string& text, std::string& error) override {
        if (beforeAppend) {
            beforeAppend();
        }
        return real_.AppendWhole(text, error);
    }
    bool IsOpenFileAt(const std::string& path) const override { return real_.IsOpenFileAt(path); }
    bool Lock(File::FileLockMode mode) override { return real_.Lock(mode); }
    void Unlock() override { real_.Unlock(); }

    std::function<void()> beforeAppend;

private:
    File::OutFileStream real_;
};

class FileLoggerTest : public ::testing::Test {
protected:
    FileLoggerTest()
        : settings_(std::make_shared<Settings::SettingsManager>()),
          fileSystem_(std::make_shared<FlakyRenameFileSystem>(settings_)),
          stream_(std::make_shared<File::OutFileStream>()),
          logger_(fileSystem_, stream_, [this] { return now_; }),
          folder_(home_.Path() / "Corvelin" / "QV" / "Logs") {}

    // Applies name=value lines and initialises the logger with them.
    bool Initialize(const std::string& settingsText = "") {
        EXPECT_EQ(settings_->UpdateSystemSettings(settingsText), ResultCode::Success);
        return logger_.Initialize(settings_, converter_, log_);
    }

    // One batch, as the logging manager writes it: lines, then Close.
    void WriteBatch(const std::vector<std::pair<std::string, std::tm>>& lines) {
        for (const auto& [line, time] : lines) {
            logger_.AddLogItem(line, time);
        }
        logger_.Close();
    }

    Testing::TemporaryHome home_;
    std::shared_ptr<Settings::SettingsManager> settings_;
    std::shared_ptr<FlakyRenameFileSystem> fileSystem_;
    std::shared_ptr<File::OutFileStream> stream_;
    std::chrono::steady_clock::time_point now_ = std::chrono::steady_clock::now();
    FileLogger logger_;
    LoggingManager converter_{nullptr, nullptr, nullptr};
    Testing::LogCapture log_;
    fs::path folder_;
};

TEST_F(FileLoggerTest, InitializeCreatesTheLogsFolderUnderHomeAndReportsIt) {
    EXPECT_TRUE(Initialize());
    EXPECT_TRUE(fs::is_directory(folder_));
    EXPECT_EQ(logger_.GetFolder(), folder_.string());
    EXPECT_EQ(log_.Texts(), std::vector<std::string>{"File logging output directory: \"" + folder_.string() + "\""});
    EXPECT_EQ(log_.Entries().at(0).level, LogLevel::Information);
    EXPECT_EQ(log_.Entries().at(0).category, LogCategory::Internal);

    const fs::path configured = home_.Path() / "elsewhere" / "deeper";
    EXPECT_TRUE(Initialize("logging.fileOutput.directory=" + configured.string()));
    EXPECT_TRUE(fs::is_directory(configured));
    EXPECT_EQ(logger_.GetFolder(), configured.string());
}

TEST_F(FileLoggerTest, WithoutSettingsOrStreamFileLoggingIsUnavailable) {
    EXPECT_FALSE(logger_.Initialize(nullptr, converter_, log_));
    EXPECT_TRUE(log_.Texts().empty());

    FileLogger streamless(fileSystem_, nullptr);
    EXPECT_FALSE(streamless.Initialize(settings_, converter_, log_));
    const auto item = std::make_shared<LogItem>(LogLevel::Critical, LogCategory::User, "x");
    EXPECT_FALSE(streamless.GetRequiredFormatForItem(*item).has_value());
}

TEST_F(FileLoggerTest, NothingIsWrittenBeforeTheFolderIsKnown) {
    WriteBatch({{"early\n", Time(2024, 5, 1)}});
    EXPECT_FALSE(fs::exists("/2024-05-01.json"));
    EXPECT_FALSE(fs::exists("2024-05-01.json"));
    EXPECT_FALSE(fs::exists(folder_));

    ASSERT_TRUE(Initialize());
    WriteBatch({{"later\n", Time(2024, 5, 1)}});
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01.json"), "later\n");
}

TEST_F(FileLoggerTest, OnlyAMissingStreamMakesFileLoggingUnavailable) {
    // Without a file system lines are dropped, but the stream is there.
    FileLogger withoutFileSystem(nullptr, stream_);
    EXPECT_TRUE(withoutFileSystem.Initialize(settings_, converter_, log_));
    withoutFileSystem.AddLogItem("dropped\n", Time(2024, 5, 1));
    EXPECT_FALSE(stream_->IsOpen());
}

TEST_F(FileLoggerTest, AnUndeterminedUserFolderWritesNothingAnywhere) {
    // HOME unset and no password-database entry.
    class NoEnvironment : public Settings::IGetEnvVar {
    public:
        void GetEnvVar(const std::string&, std::string& value, const std::string& defaultValue) const override {
            value = defaultValue;
        }
    };
    FileLogger homeless(
        std::make_shared<FileSystem::FileSystemManager>(std::make_shared<NoEnvironment>(), [] { return std::string(); }),
        stream_);
    const bool relativeFolderBefore = fs::exists("Corvelin");

    EXPECT_TRUE(homeless.Initialize(settings_, converter_, log_));
    homeless.AddLogItem("dropped\n", Time(2024, 5, 1));
    homeless.Close();

    EXPECT_FALSE(stream_->IsOpen());
    EXPECT_EQ(fs::exists("Corvelin"), relativeFolderBefore);
    EXPECT_EQ(homeless.GetFolder(), "");
    ASSERT_EQ(log_.Entries().size(), 1u);
    EXPECT_EQ(log_.Entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(log_.Entries()[0].text,
              "File logging output directory cannot be determined (HOME is not set and the user has no home folder "
              "in the password database). No log file will be written");

    // A configured folder needs no user folder.
    const fs::path configured = home_.Path() / "configured";
    ASSERT_EQ(settings_->UpdateSystemSettings("logging.fileOutput.directory=" + configured.string()),
              ResultCode::Success);
    EXPECT_TRUE(homeless.Initialize(settings_, converter_, log_));
    homeless.AddLogItem("kept\n", Time(2024, 5, 1));
    homeless.Close();
    EXPECT_EQ(ReadFile(configured / "2024-05-01.json"), "kept\n");
}

TEST_F(FileLoggerTest, EachLineGoesToTheFileOfItsOwnDate) {
    ASSERT_TRUE(Initialize());
    WriteBatch({{"a\n", Time(2024, 5, 1, 23, 59, 59)}, {"b\n", Time(2024, 5, 2, 0, 0, 0)}});
    WriteBatch({{"c\n", Time(2024, 5, 2, 0, 0, 1)}});
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01.json"), "a\n");
    EXPECT_EQ(ReadFile(folder_ / "2024-05-02.json"), "b\nc\n");
}

TEST_F(FileLoggerTest, FormatAndLevelComeFromTheSettings) {
    ASSERT_TRUE(Initialize("logging.fileOutput.format=SemiStructured\nlogging.fileOutput.level=Error"));
    const auto error = std::make_shared<LogItem>(LogLevel::Error, LogCategory::User, "x");
    const auto warning = std::make_shared<LogItem>(LogLevel::Warning, LogCategory::User, "x");
    EXPECT_EQ(logger_.GetRequiredFormatForItem(*error), LogFormat::SemiStructured);
    EXPECT_FALSE(logger_.GetRequiredFormatForItem(*warning).has_value());

    WriteBatch({{"line\n", Time(2024, 5, 1)}});
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01.log"), "line\n");
}

TEST_F(FileLoggerTest, LevelNoneWantsNothingAndOpensNoFile) {
    ASSERT_TRUE(Initialize("logging.fileOutput.level=None"));
    for (auto level : {LogLevel::Critical, LogLevel::Error, LogLevel::Warning, LogLevel::Information}) {
        EXPECT_FALSE(logger_.GetRequiredFormatForItem(LogItem(level, LogCategory::User, "x")));
    }
    WriteBatch({{"line\n", Time(2024, 5, 1)}});
    EXPECT_TRUE(Names(folder_).empty());
}

struct ArchiveCase {
    std::string name;
    std::uint64_t existingBytes;
    std::size_t lineBytes;
    bool archived;
};

TEST_F(FileLoggerTest, ArchivesOnlyAFileWithDataThatTheLineWouldTakePastTheLimit) {
    const ArchiveCase cases[] = {
        {"passes the limit", 1000, 30, true},
        {"reaches the limit exactly", 1000, 24, false},
        {"empty file, overlong line", 0, 2000, false},
    };
    ASSERT_TRUE(Initialize("logging.fileOutput.maxFileSize=1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Whole lines: a file ending in a cut line is continued on a new one.
        const std::string existing =
            c.existingBytes == 0 ? std::string() : std::string(c.existingBytes - 1, 'e') + "\n";
        WriteFile(folder_ / "2024-05-01.json", existing);
        const std::string line(c.lineBytes - 1, 'l');

        WriteBatch({{line + "\n", Time(2024, 5, 1)}});

        if (c.archived) {
            EXPECT_EQ(Names(folder_), (std::set<std::string>{"2024-05-01.json", "2024-05-01_1.json"}));
            EXPECT_EQ(ReadFile(folder_ / "2024-05-01_1.json"), existing);
            EXPECT_EQ(ReadFile(folder_ / "2024-05-01.json"), line + "\n");
        } else {
            EXPECT_EQ(Names(folder_), std::set<std::string>{"2024-05-01.json"});
            EXPECT_EQ(ReadFile(folder_ / "2024-05-01.json"), existing + line + "\n");
        }
    }
}

// A line cut short (a process killed while it wrote) stays alone: what is
// written next starts on a new line.
TEST_F(FileLoggerTest, AFileEndingInACutLineIsContinuedOnANewLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"{\n  \"timestamp\": \"2024-05-01 12:0", "{\n  \"timestamp\": \"2024-05-01 12:0\nline\n"},
        {"whole\n", "whole\nline\n"},
        {"", "line\n"},
    };
    ASSERT_TRUE(Initialize());
    for (const auto& [before, after] : cases) {
        WriteFile(folder_ / "2024-05-01.json", before);
        WriteBatch({{"line\n", Time(2024, 5, 1)}});
        EXPECT_EQ(ReadFile(folder_ / "2024-05-01.json"), after);
    }
}

// The day's name taken by a folder: the lines go to the first free archive
// name, created new, and on to the next free one when that is full; one
// notice names the folder.
TEST_F(FileLoggerTest, ADayNameTakenByAFolderSendsTheLinesToTheNextFreeName) {
    ASSERT_TRUE(Initialize("logging.fileOutput.maxFileSize=1"));
    fs::create_directory(folder_ / "2024-05-01.json");
    WriteFile(folder_ / "2024-05-01_1.json", "older\n");
    const std::string line(400, 'x');
    WriteBatch({{line + "1\n", Time(2024, 5, 1)}});
    WriteBatch({{line + "2\n", Time(2024, 5, 1)}, {line + "3\n", Time(2024, 5, 1)}});

    const std::vector<std::string> notices = logger_.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("\"" + (folder_ / "2024-05-01.json").string() + "\" is taken"), std::string::npos);
    EXPECT_NE(notices[0].find("log lines go to \"" + (folder_ / "2024-05-01_2.json").string() + "\""),
              std::string::npos);
    EXPECT_TRUE(fs::is_empty(folder_ / "2024-05-01.json"));
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01_1.json"), "older\n");
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01_2.json"), line + "1\n" + line + "2\n");
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01_3.json"), line + "3\n");
    EXPECT_EQ(Names(folder_), (std::set<std::string>{"2024-05-01.json", "2024-05-01_1.json", "2024-05-01_2.json",
                                                     "2024-05-01_3.json"}));
    EXPECT_TRUE(logger_.TakeNotices().empty());
}

TEST_F(FileLoggerTest, SizeIsTrackedAcrossLinesOfABatch) {
    ASSERT_TRUE(Initialize("logging.fileOutput.maxFileSize=1"));
    const std::string line(400, 'x');
    WriteBatch({{line, Time(2024, 5, 1)}, {line, Time(2024, 5, 1)}, {line, Time(2024, 5, 1)}});
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01_1.json"), line + line);
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01.json"), line);
}

TEST_F(FileLoggerTest, MaximumSizeZeroArchivesBeforeEveryLineAfterTheFirst) {
    ASSERT_TRUE(Initialize("logging.fileOutput.maxFileSize=0\nlogging.fileOutput.format=SemiStructured"));
    WriteBatch({{"1\n", Time(2024, 5, 1)}, {"2\n", Time(2024, 5, 1)}, {"3\n", Time(2024, 5, 1)}});
    EXPECT_EQ(Names(folder_), (std::set<std::string>{"2024-05-01.log", "2024-05-01_1.log", "2024-05-01_2.log"}));
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01_1.log"), "1\n");
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01_2.log"), "2\n");
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01.log"), "3\n");
}

TEST_F(FileLoggerTest, ArchiveNumbersFillGapsFirstAndNeverRepeat) {
    ASSERT_TRUE(Initialize("logging.fileOutput.maxFileSize=0"));
    WriteFile(folder_ / "2024-05-01.json", "old\n");
    WriteFile(folder_ / "2024-05-01_2.json", "two\n");

    WriteBatch({{"new\n", Time(2024, 5, 1)}});
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01_1.json"), "old\n");

    WriteBatch({{"newer\n", Time(2024, 5, 1)}});
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01_3.json"), "new\n");
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01_2.json"), "two\n");
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01.json"), "newer\n");
}

// Past the first few numbers the folder is listed rather than each number
// tested; the first free number still wins.
TEST_F(FileLoggerTest, ADayOfManyArchivesStillTakesTheFirstFreeNumber) {
    struct Case {
        int taken;       // 1 to `taken` exist...
        int missing;     // ...but this one (0: none)
        int expected;
    };
    for (const Case c : {Case{20, 13, 13}, Case{20, 0, 21}, Case{10, 9, 9}, Case{8, 0, 9}, Case{10, 5, 5}}) {
        SCOPED_TRACE(std::to_string(c.taken) + " taken, " + std::to_string(c.missing) + " missing");
        std::filesystem::remove_all(folder_);
        ASSERT_TRUE(Initialize("logging.fileOutput.maxFileSize=0"));
        for (int number = 1; number <= c.taken; ++number) {
            if (number != c.missing) {
                WriteFile(folder_ / ("2024-05-01_" + std::to_string(number) + ".json"), "old\n");
            }
        }
        WriteFile(folder_ / "2024-05-01.json", "day\n");
        WriteBatch({{"new\n", Time(2024, 5, 1)}});
        EXPECT_EQ(ReadFile(folder_ / ("2024-05-01_" + std::to_string(c.expected) + ".json")), "day\n");
        EXPECT_EQ(ReadFile(folder_ / "2024-05-01.json"), "new\n");
    }
}

// Another process sharing the folder may archive the day file while lines
// are held for it: they go to the day's file as it stands when written, and
// an archive name taken by anything, a dangling link too, is passed over.
// Archiving again and again lists the folder once for the day, not once per
// archive; names another process added (its archives) list it again, for
// the folder bound and for the name found taken.
TEST_F(FileLoggerTest, ADayOfManyArchivesListsTheFolderOnce) {
    ASSERT_TRUE(Initialize("logging.fileOutput.maxFileSize=0"));
    WriteBatch({{"0\n", Time(2024, 5, 1)}});
    const int before = fileSystem_->listings;
    for (int line = 1; line <= 40; ++line) {
        WriteBatch({{std::to_string(line) + "\n", Time(2024, 5, 1)}});
    }
    EXPECT_LE(fileSystem_->listings - before, 2);
    for (int number = 1; number <= 40; ++number) {
        EXPECT_EQ(ReadFile(folder_ / ("2024-05-01_" + std::to_string(number) + ".json")),
                  std::to_string(number - 1) + "\n");
    }

    WriteFile(folder_ / "2024-05-01_41.json", "other\n");
    WriteFile(folder_ / "2024-05-01_42.json", "other\n");
    const int beforeTaken = fileSystem_->listings;
    WriteBatch({{"41\n", Time(2024, 5, 1)}});
    EXPECT_LE(fileSystem_->listings - beforeTaken, 2);
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01_43.json"), "40\n");
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01_41.json"), "other\n");
}

TEST_F(FileLoggerTest, ADayFileArchivedByAnotherProcessIsNotWrittenOnOrReplaced) {
    ASSERT_TRUE(Initialize("logging.fileOutput.maxFileSize=1"));
    WriteBatch({{"first\n", Time(2024, 5, 1)}});
    logger_.AddLogItem("held\n", Time(2024, 5, 1));
    fs::rename(folder_ / "2024-05-01.json", folder_ / "2024-05-01_1.json");
    WriteFile(folder_ / "2024-05-01.json", "other\n");
    logger_.Close();
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01_1.json"), "first\n");
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01.json"), "other\nheld\n");

    fs::create_symlink(folder_ / "nowhere", folder_ / "2024-05-01_2.json");
    WriteBatch({{std::string(1100, 'x') + "\n", Time(2024, 5, 1)}});
    ASSERT_TRUE(fs::is_symlink(fs::symlink_status(folder_ / "2024-05-01_2.json")));
    EXPECT_EQ(fs::read_symlink(folder_ / "2024-05-01_2.json"), folder_ / "nowhere");
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01_3.json"), "other\nheld\n");
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01.json"), std::string(1100, 'x') + "\n");
}

// At the folder bound the least recently written files go first, whatever
// their archive numbers (a number freed by a removal is taken again by the
// newest archive), and a file another process holds locked (it is writing
// it) stays while the next oldest goes.
TEST_F(FileLoggerTest, TheFolderBoundRemovesTheLeastRecentlyWrittenFirst) {
    struct Case {
        const char* name;
        const char* held;
        std::set<std::string> left;
    };
    const std::string fill(400 << 10, 'x');
    const std::string day = "2024-05-01.json";
    const Case cases[] = {
        {"none held", "", {"2024-05-01_1.json", "2024-05-01_3.json", day}},
        {"the oldest held", "2024-05-01_2.json", {"2024-05-01_1.json", "2024-05-01_2.json", day}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        ASSERT_TRUE(Initialize("logging.fileOutput.maxFolderSize=1"));
        // Newest first by number: _1 was written last, _2 first.
        const auto now = fs::file_time_type::clock::now();
        for (const auto& [name, age] : std::map<std::string, int>{
                 {"2024-05-01_1.json", 1}, {"2024-05-01_2.json", 30}, {"2024-05-01_3.json", 20}}) {
            WriteFile(folder_ / name, fill + "\n");
            fs::last_write_time(folder_ / name, now - std::chrono::hours(age));
        }
        File::OutFileStream peer;
        if (*c.held != '\0') {
            peer.Open((folder_ / c.held).string());
            ASSERT_TRUE(peer.Lock(File::FileLockMode::Shared));
        }
        WriteBatch({{"new\n", Time(2024, 5, 1)}});
        EXPECT_EQ(Names(folder_), c.left);
    }
}

// A file is held while lines are appended to it and while it is archived,
// so a peer that removes files at the folder bound leaves it.
TEST_F(FileLoggerTest, AFileIsHeldWhileWrittenAndWhileArchived) {
    auto stream = std::make_shared<WatchedStream>();
    FileLogger logger(fileSystem_, stream, [this] { return now_; });
    ASSERT_EQ(settings_->UpdateSystemSettings("logging.fileOutput.maxFileSize=1"), ResultCode::Success);
    ASSERT_TRUE(logger.Initialize(settings_, converter_, log_));
    const FileSystem::FileSystemManager peer(settings_);
    const std::string day = (folder_ / "2024-05-01.json").string();
    std::vector<std::string> removals;
    const auto tryRemoval = [&](const std::string& path, const char* when) {
        std::string error;
        const auto status = peer.RemoveUnlockedFile(path, error);
        removals.push_back(std::string(when) + (status == FileSystem::FileSystemStatus::InUse ? " left" : " removed"));
    };
    stream->beforeAppend = [&] { tryRemoval(day, "append"); };
    fileSystem_->beforeRename = [&](const std::string& oldPath) { tryRemoval(oldPath, "archive"); };

    const std::string line(600, 'x');
    for (const char* last : {"1\n", "2\n"}) {
        logger.AddLogItem(line + last, Time(2024, 5, 1));
        logger.Close();
    }
    EXPECT_EQ(removals, (std::vector<std::string>{"append left", "archive left", "append left"}));
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01_1.json"), line + "1\n");
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01.json"), line + "2\n");
    fileSystem_->beforeRename = nullptr;
}

// What another process archives into the folder counts once this logger
// learns of it: at its next archive, as it passes their names over as
// taken (and, watched, as the folder's watch reports them); once what was
// added may pass the bound, the oldest go.
// Other processes' changes cost no listing of the folder, however often
// they come.
TEST_F(FileLoggerTest, TheFolderBoundCountsTheArchivesOfAnotherProcess) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "not watched");
        fs::remove_all(folder_);
        fileSystem_->watch = watched;
        ASSERT_TRUE(Initialize("logging.fileOutput.maxFolderSize=1\nlogging.fileOutput.maxFileSize=1"));
        const std::string line(1100, 'x');
        WriteBatch({{line + "\n", Time(2024, 5, 1)}, {"first\n", Time(2024, 5, 1)}});
        ASSERT_EQ(ReadFile(folder_ / "2024-05-01_1.json"), line + "\n");
        const std::string fill(400 << 10, 'x');
        const auto now = fs::file_time_type::clock::now();
        for (int number = 2; number <= 4; ++number) {
            const fs::path archive = folder_ / ("2024-05-01_" + std::to_string(number) + ".json");
            WriteFile(archive, fill + "\n");
            fs::last_write_time(archive, now - std::chrono::minutes(10 - number));
            WriteFile(folder_ / ("notes-" + std::to_string(number) + ".txt"), "other\n");
        }
        const int before = fileSystem_->listings;
        WriteBatch({{"second\n", Time(2024, 5, 1)}});
        WriteBatch({{line + "\n", Time(2024, 5, 1)}});
        EXPECT_EQ(fileSystem_->listings, before) << "the folder was listed";
        // The archive passed the three over; then the oldest went.
        const std::string archive = "2024-05-01_5.json";
        EXPECT_EQ(Names(folder_), (std::set<std::string>{"2024-05-01_1.json", "2024-05-01_3.json", "2024-05-01_4.json",
                                                         archive, "2024-05-01.json", "notes-2.txt", "notes-3.txt",
                                                         "notes-4.txt"}));
        EXPECT_EQ(ReadFile(folder_ / archive), "first\nsecond\n");
        EXPECT_EQ(ReadFile(folder_ / "2024-05-01.json"), line + "\n");
    }
    fileSystem_->watch = true;
}

// Beside thousands of entries of other names, files another process adds
// (older than this logger's) count at this logger's next archive, as the
// folder's watch reports them, and no own file of its newer goes first.
// Where the folder cannot be watched, they count once a second has passed
// since the last listing and its own files since take a sixteenth of the
// bound, however many entries the bound does not count.
TEST_F(FileLoggerTest, FilesAddedBesideThousandsOfOtherNamesCountSoon) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "not watched");
        fs::remove_all(folder_);
        WriteOtherNames(folder_, 3000);
        fileSystem_->watch = watched;
        ASSERT_TRUE(Initialize("logging.fileOutput.maxFolderSize=1\nlogging.fileOutput.maxFileSize=100"));
        // Each archive takes more than a sixteenth of the bound.
        const std::string line(70 << 10, 'x');
        WriteBatch({{line + "\n", Time(2024, 5, 1)}});
        const std::string fill(400 << 10, 'x');
        const auto now = fs::file_time_type::clock::now();
        for (int number = 7; number <= 9; ++number) {
            const fs::path archive = folder_ / ("2024-05-01_" + std::to_string(number) + ".json");
            WriteFile(archive, fill + "\n");
            fs::last_write_time(archive, now - std::chrono::minutes(10 - number));
        }
        WriteBatch({{line + "\n", Time(2024, 5, 1)}});
        ASSERT_TRUE(fs::exists(folder_ / "2024-05-01_1.json"));
        EXPECT_EQ(fs::exists(folder_ / "2024-05-01_7.json"), !watched);
        WriteBatch({{line + "\n", Time(2024, 5, 1)}});
        EXPECT_EQ(fs::exists(folder_ / "2024-05-01_7.json"), !watched) << "listed before a second passed";
        now_ += std::chrono::seconds(1);
        WriteBatch({{line + "\n", Time(2024, 5, 1)}});
        EXPECT_FALSE(fs::exists(folder_ / "2024-05-01_7.json"));
        EXPECT_TRUE(fs::exists(folder_ / "2024-05-01_1.json")) << "an own newer file went first";
    }
    fileSystem_->watch = true;
}

// Watched, the folder is listed again (for a file grown by hand, which no
// change reports) once the logger's own files since number a sixteenth of
// the entries the bound does not count, and a second has passed since the
// last listing: archiving fast, one listing is shared by that second's
// archives, however many entries the folder holds.
TEST_F(FileLoggerTest, ArchivingFastListsTheWatchedFolderAtMostOnceASecond) {
    WriteOtherNames(folder_, 32);
    ASSERT_TRUE(Initialize("logging.fileOutput.maxFolderSize=0\nlogging.fileOutput.maxFileSize=1"));
    const std::string line(1100, 'x');
    const auto archive = [&](int archives) {
        for (int number = 0; number < archives; ++number) {
            WriteBatch({{line + "\n", Time(2024, 5, 1)}});
        }
    };
    archive(2);
    const int before = fileSystem_->listings;
    // Each of these would list the folder at every second archive.
    archive(20);
    EXPECT_EQ(fileSystem_->listings, before) << "listed within a second";
    now_ += std::chrono::seconds(1);
    archive(1);
    EXPECT_EQ(fileSystem_->listings, before + 1) << "not listed once a second had passed";
    archive(20);
    EXPECT_EQ(fileSystem_->listings, before + 1) << "listed again within a second";
    EXPECT_EQ(Names(folder_).size(), 33U) << "each archive was removed";
}

// The folder's watch tells of changes without a listing; where it missed
// some (more came at once than the kernel holds), the folder is listed.
TEST_F(FileLoggerTest, AWatchThatMissedChangesListsTheFolderAgain) {
    ASSERT_TRUE(Initialize("logging.fileOutput.maxFileSize=1"));
    // Each line archives the one before: the watch is read each time.
    const auto line = [](const char* text) { return std::string(1100, 'x') + text + "\n"; };
    WriteBatch({{line("first"), Time(2024, 5, 1)}});
    const int before = fileSystem_->listings;
    WriteBatch({{line("second"), Time(2024, 5, 1)}});
    EXPECT_EQ(fileSystem_->listings, before) << "listed with nothing missed";
    int queued = 0;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queued;
    ASSERT_GT(queued, 0);
    // One more than the kernel holds.
    WriteOtherNames(folder_, queued + 1);
    WriteBatch({{line("third"), Time(2024, 5, 1)}});
    EXPECT_EQ(fileSystem_->listings, before + 1);
    WriteBatch({{line("fourth"), Time(2024, 5, 1)}});
    EXPECT_EQ(fileSystem_->listings, before + 1) << "watched anew after the listing";
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01_3.json"), line("third"));
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01.json"), line("fourth"));
}

// The watch reports back what the logger itself did: the archive it renamed
// in and the file it removed at the bound. It knows those already, so they
// cost no look at the file; the archive itself is looked at once, as it is
// renamed. (Beside entries of other names, so that the folder is not listed
// meanwhile.)
TEST_F(FileLoggerTest, ItsOwnArchivesAndRemovalsCostNoLook) {
    WriteOtherNames(folder_, 200);
    ASSERT_TRUE(Initialize("logging.fileOutput.maxFolderSize=0\nlogging.fileOutput.maxFileSize=1"));
    const std::string line(1100, 'x');
    WriteBatch({{line + "\n", Time(2024, 5, 1)}});
    WriteBatch({{line + "\n", Time(2024, 5, 1)}});
    ASSERT_FALSE(fs::exists(folder_ / "2024-05-01_1.json"));
    const int listings = fileSystem_->listings;
    const int before = fileSystem_->fileStates;
    constexpr int Archives = 5;
    for (int archive = 0; archive < Archives; ++archive) {
        WriteBatch({{line + "\n", Time(2024, 5, 1)}});
    }
    EXPECT_EQ(Names(folder_).size(), 201U) << "each archive was removed";
    ASSERT_EQ(fileSystem_->listings, listings);
    EXPECT_EQ(fileSystem_->fileStates - before, Archives);
}

// A name the logger removed at the bound that another process then takes
// again is a file like any other: it counts, and at the bound the oldest
// goes first, whoever made it.
TEST_F(FileLoggerTest, ANameItRemovedThatAnotherTookAgainCounts) {
    const std::string fill(600 << 10, 'x');
    const auto now = fs::file_time_type::clock::now();
    const fs::path removed = folder_ / "2024-04-30_1.json";
    const fs::path newer = folder_ / "2024-04-30_2.json";
    fs::create_directories(folder_);
    WriteFile(removed, fill);
    fs::last_write_time(removed, now - std::chrono::hours(3));
    WriteFile(newer, fill);
    fs::last_write_time(newer, now - std::chrono::hours(2));
    bool takenAgain = false;
    fileSystem_->afterRemoval = [&](const std::string& path) {
        if (!takenAgain && path == removed.string()) {
            takenAgain = true;
            WriteFile(removed, fill);
            fs::last_write_time(removed, now - std::chrono::hours(4));
        }
    };
    ASSERT_TRUE(Initialize("logging.fileOutput.maxFolderSize=1\nlogging.fileOutput.maxFileSize=1"));
    WriteBatch({{"first\n", Time(2024, 5, 1)}});
    ASSERT_TRUE(takenAgain);
    ASSERT_TRUE(fs::exists(newer));
    // At its next archive.
    WriteBatch({{std::string(1100, 'x') + "\n", Time(2024, 5, 1)}});
    EXPECT_EQ(Names(folder_),
              (std::set<std::string>{"2024-04-30_2.json", "2024-05-01_1.json", "2024-05-01.json"}));
    fileSystem_->afterRemoval = nullptr;
}

// A forked child shares its parent's watch of the folder: it watches anew
// rather than read away the changes its parent has yet to learn of. Here a
// file added before the fork still counts in the parent after the child
// wrote, and at the bound the oldest goes. (Beside entries of other names,
// so that no listing finds the file instead.)
TEST_F(FileLoggerTest, AForkedChildLeavesTheFolderChangesToItsParent) {
    WriteOtherNames(folder_, 200);
    const auto now = fs::file_time_type::clock::now();
    const fs::path oldest = folder_ / "2024-04-30_1.json";
    WriteFile(oldest, std::string(600 << 10, 'x'));
    fs::last_write_time(oldest, now - std::chrono::hours(1));
    ASSERT_TRUE(Initialize("logging.fileOutput.maxFolderSize=1\nlogging.fileOutput.maxFileSize=250"));
    WriteBatch({{"first\n", Time(2024, 5, 1)}});
    const fs::path added = folder_ / "2024-04-30_2.json";
    WriteFile(added, std::string(300 << 10, 'x'));
    fs::last_write_time(added, now - std::chrono::minutes(30));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // An archive: the child takes the folder's changes.
        WriteBatch({{std::string(250 << 10, 'x') + "\n", Time(2024, 5, 1)}});
        _exit(fs::exists(oldest) && fs::exists(added) && fs::exists(folder_ / "2024-05-01_1.json") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child removed a file";
    WriteBatch({{std::string(200 << 10, 'x') + "\n", Time(2024, 5, 1)}});
    ASSERT_TRUE(fs::exists(folder_ / "2024-05-01_2.json"));
    EXPECT_FALSE(fs::exists(oldest));
    EXPECT_TRUE(fs::exists(added));
}

// The watch is read where the bound is judged: after the logger made a
// file. Each line at interval 0 is a batch that reopens the file: that
// reads nothing.
TEST_F(FileLoggerTest, TheWatchIsReadAfterAnArchiveNotAtEachReopen) {
    ASSERT_TRUE(Initialize("logging.fileOutput.maxFolderSize=1\nlogging.fileOutput.maxFileSize=1"));
    for (int line = 0; line < 20; ++line) {
        WriteBatch({{"short\n", Time(2024, 5, 1)}});
    }
    EXPECT_EQ(fileSystem_->changeTakings, 0);
    WriteBatch({{std::string(1100, 'x') + "\n", Time(2024, 5, 1)}});
    EXPECT_EQ(fileSystem_->changeTakings, 1) << "not read after the archive";
}

// The folder is a link, re-pointed (a new link renamed over it) to another
// folder whose files pass the bound; the watch, on the first folder,
// reports nothing. At its next archive the logger finds its path leading
// elsewhere, lists the new folder and watches it, and the oldest go first.
// (Beside entries of other names, so that no listing comes by the rhythm.)
TEST_F(FileLoggerTest, AFolderLinkRepointedIsListedAndWatchedAnewAtTheNextArchive) {
    const fs::path first = home_.Path() / "logs.real0";
    const fs::path second = home_.Path() / "logs.real1";
    WriteOtherNames(first, 200);
    fs::create_directories(second);
    fs::create_directories(folder_.parent_path());
    fs::create_directory_symlink(first, folder_);
    ASSERT_TRUE(Initialize("logging.fileOutput.maxFolderSize=1\nlogging.fileOutput.maxFileSize=1"));
    const std::string line(1100, 'x');
    WriteBatch({{line + "\n", Time(2024, 5, 1)}});
    WriteBatch({{line + "\n", Time(2024, 5, 1)}});
    ASSERT_TRUE(fs::exists(first / "2024-05-01_1.json"));
    const auto now = fs::file_time_type::clock::now();
    for (int number = 1; number <= 2; ++number) {
        const fs::path old = second / ("2024-04-27_" + std::to_string(number) + ".json");
        WriteFile(old, std::string(600 << 10, 'o'));
        fs::last_write_time(old, now - std::chrono::hours(100 - number));
    }
    fs::create_directory_symlink(second, home_.Path() / "logs.new");
    fs::rename(home_.Path() / "logs.new", folder_);
    const int watches = fileSystem_->openWatches;
    WriteBatch({{line + "\n", Time(2024, 5, 1)}});
    WriteBatch({{line + "\n", Time(2024, 5, 1)}});
    EXPECT_FALSE(fs::exists(second / "2024-04-27_1.json")) << "the oldest stayed";
    EXPECT_TRUE(fs::exists(second / "2024-04-27_2.json"));
    EXPECT_EQ(fileSystem_->openWatches, watches) << "the first folder's watch stayed";
    // Watched now: a file another process adds there counts at the next
    // archive.
    const fs::path added = second / "2024-04-28_1.json";
    WriteFile(added, std::string(600 << 10, 'o'));
    fs::last_write_time(added, now - std::chrono::hours(90));
    WriteBatch({{line + "\n", Time(2024, 5, 1)}});
    EXPECT_FALSE(fs::exists(second / "2024-04-27_2.json"));
    EXPECT_TRUE(fs::exists(added));
}

// Once the logging has stopped, the logger lets its folder's watch go and
// begins none for the lines that still come, until it is initialised again.
TEST_F(FileLoggerTest, LettingGoOfTheFolderEndsItsWatchUntilInitialize) {
    ASSERT_TRUE(Initialize("logging.fileOutput.maxFileSize=1"));
    WriteBatch({{"first\n", Time(2024, 5, 1)}});
    ASSERT_EQ(fileSystem_->openWatches, 1);
    logger_.LetGoOfFolder();
    EXPECT_EQ(fileSystem_->openWatches, 0);
    // A new day lists the folder, an archive looks at it.
    WriteBatch({{std::string(1100, 'x') + "\n", Time(2024, 5, 2)}});
    WriteBatch({{"second\n", Time(2024, 5, 2)}});
    EXPECT_EQ(fileSystem_->openWatches, 0);
    EXPECT_EQ(ReadFile(folder_ / "2024-05-02.json"), "second\n") << "a line after it was lost";
    ASSERT_TRUE(Initialize("logging.fileOutput.maxFileSize=1"));
    WriteBatch({{"third\n", Time(2024, 5, 2)}});
    EXPECT_EQ(fileSystem_->openWatches, 1);
}

// Loggers of processes sharing a folder, here one per thread, each with its
// own file system and stream, archive the day file under each other's feet:
// with the atomic rename and with the link that stands in for it where a
// file system has none, every line lands in exactly one file and no archive
// is replaced.
TEST(FileLoggerSharedFolderTest, EveryLineOfEveryLoggerLandsInExactlyOneFile) {
    constexpr int Loggers = 4;
    constexpr int Lines = 3000;
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "link and unlink" : "atomic rename");
        Testing::TemporaryHome home;
        const auto settings = std::make_shared<Settings::SettingsManager>();
        ASSERT_EQ(settings->UpdateSystemSettings("logging.fileOutput.maxFileSize=1"), ResultCode::Success);
        std::vector<std::thread> threads;
        for (int number = 0; number < Loggers; ++number) {
            threads.emplace_back([&, number] {
                const FileSystem::FileSystemManager::NoReplaceRename rename =
                    linked ? [](const std::string&, const std::string&) { return EINVAL; }
                           : &FileSystem::FileSystemManager::SystemRenameNoReplace;
                FileLogger logger(std::make_shared<FileSystem::FileSystemManager>(
                                      settings, &FileSystem::FileSystemManager::PasswordDatabaseHome, rename),
                                  std::make_shared<File::OutFileStream>());
                LoggingManager converter(nullptr, nullptr, nullptr);
                Testing::LogCapture log;
                EXPECT_TRUE(logger.Initialize(settings, converter, log));
                // Batches of one to four lines, as the logging worker hands
                // them over.
                for (int line = 0; line < Lines; ++line) {
                    logger.AddLogItem("logger " + std::to_string(number) + " line " + std::to_string(line) + "\n",
                                      Time(2024, 5, 1));
                    if (line % (1 + (line + number) % 4) == 0) {
                        logger.Close();
                    }
                }
                logger.Close();
                const FileLineCounts counts = logger.TakeLineCounts();
                EXPECT_EQ(counts.taken, static_cast<std::uint64_t>(Lines));
                EXPECT_EQ(counts.lost, 0u);
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }

        std::map<std::string, int> found;
        const fs::path folder = home.Path() / "Corvelin" / "QV" / "Logs";
        for (const auto& entry : fs::directory_iterator(folder)) {
            ASSERT_TRUE(entry.is_regular_file() && fs::hard_link_count(entry.path()) == 1) << entry.path();
            std::istringstream text(ReadFile(entry.path()));
            for (std::string line; std::getline(text, line);) {
                // An empty line stands where another logger's line looked
                // cut short while it was being written.
                if (!line.empty()) {
                    ++found[line];
                }
            }
        }
        EXPECT_GT(found.size(), 0u);
        EXPECT_GT(Names(folder).size(), 2u) << "the files were never archived";
        int missing = 0;
        int repeated = 0;
        for (int number = 0; number < Loggers; ++number) {
            for (int line = 0; line < Lines; ++line) {
                const auto at = found.find("logger " + std::to_string(number) + " line " + std::to_string(line));
                missing += at == found.end() ? 1 : 0;
                repeated += at != found.end() && at->second > 1 ? 1 : 0;
                if (at != found.end()) {
                    found.erase(at);
                }
            }
        }
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(repeated, 0);
        EXPECT_TRUE(found.empty()) << found.size() << " lines nobody wrote, such as \"" << found.begin()->first << "\"";
    }
}

TEST_F(FileLoggerTest, AFailedRenameKeepsTheDayFileAndTheNextLineTriesAgain) {
    ASSERT_TRUE(Initialize("logging.fileOutput.maxFileSize=0"));
    fileSystem_->failRenames = true;
    WriteBatch({{"1\n", Time(2024, 5, 1)}, {"2\n", Time(2024, 5, 1)}});
    EXPECT_EQ(Names(folder_), std::set<std::string>{"2024-05-01.json"});
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01.json"), "1\n2\n");

    fileSystem_->failRenames = false;
    WriteBatch({{"3\n", Time(2024, 5, 1)}});
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01_1.json"), "1\n2\n");
    EXPECT_EQ(ReadFile(folder_ / "2024-05-01.json"), "3\n");
}

TEST_F(FileLoggerTest, RetentionKeepsTheNewestDatesAndOnlyTouchesOwnLogFiles) {
    ASSERT_TRUE(Initialize("logging.fileOutput.daysToRetain=2"));
    const std::set<std::string> foreign = {
        "notes.txt",          "zzzz-notes.txt",      "2024-04-01-notes.txt", "2024-02-30.json",
        "2024-04-01_01.json", "2024-04-01.json.bak", "2024-04-01_x.log",
    };
    for (const auto& name : foreign) {
        WriteFile(folder_ / name, "keep");
    }
    for (const char* name : {"2024-04-29.json", "2024-04-30_1.json", "2024-04-30.log", "2024-05-01.json"}) {
        WriteFile(folder_ / name, "log");
    }

    logger_.Close();

    std::set<std::string> expected = foreign;
    expected.insert({"2024-04-30_1.json", "2024-04-30.log", "2024-05-01.json"});
    EXPECT_EQ(Names(folder_), expected);
}

TEST_F(FileLoggerTest, RetentionDeletesOnlyRegularFilesAndFollowsNoLink) {
    ASSERT_TRUE(Initialize("logging.fileOutput.daysToRetain=1"));
    const fs::path elsewhere = home_.Path() / "elsewhere";
    fs::create_directories(elsewhere);
    WriteFile(elsewhere / "2000-01-09.log", "not ours to delete");
    fs::create_directory(folder_ / "2000-01-07.log");
    fs::create_symlink(elsewhere / "2000-01-09.log", folder_ / "2000-01-08.log");
    fs::create_symlink(elsewhere / "missing.log", folder_ / "2000-01-09.log");
    WriteFile(folder_ / "2000-01-10.log", "log");
    WriteFile(folder_ / "2024-05-01.log", "log");

    logger_.Close();

    EXPECT_EQ(Names(folder_),
              (std::set<std::string>{"2000-01-07.log", "2000-01-08.log", "2000-01-09.log", "2024-05-01.log"}));
    EXPECT_EQ(ReadFile(elsewhere / "2000-01-09.log"), "not ours to delete");
}

TEST_F(FileLoggerTest, RetentionRunsAtMostOnceAnHour) {
    ASSERT_TRUE(Initialize("logging.fileOutput.daysToRetain=1"));
    WriteFile(folder_ / "2024-04-29.json", "log");
    WriteFile(folder_ / "2024-04-30.json", "log");
    logger_.Close();
    EXPECT_EQ(Names(folder_), std::set<std::string>{"2024-04-30.json"});

    WriteBatch({{"line\n", Time(2024, 5, 1)}});
    now_ += std::chrono::minutes(59);
    logger_.Close();
    EXPECT_EQ(Names(folder_), (std::set<std::string>{"2024-04-30.json", "2024-05-01.json"}));

    now_ += std::chrono::minutes(1);
    logger_.Close();
    EXPECT_EQ(Names(folder_), std::set<std::string>{"2024-05-01.json"});
}

TEST_F(FileLoggerTest, RetainingZeroDaysDeletesEveryOwnLogFile) {
    ASSERT_TRUE(Initialize("logging.fileOutput.daysToRetain=0"));
    WriteFile(folder_ / "notes.txt", "keep");
    WriteBatch({{"line\n", Time(2024, 5, 1)}});
    EXPECT_EQ(Names(folder_), std::set<std::string>{"notes.txt"});
}

// A batch's lines go out together; when the file cannot take them all (here
// the process's file-size limit), every line that fits is kept whole, the
// rest are counted lost, and the file takes lines again once there is room.
TEST_F(FileLoggerTest, ABatchThatDoesNotFitKeepsEveryWholeLineThatFits) {
    constexpr rlim_t FileLoggerTestLimit = 4096;
    constexpr int FileLoggerTestLines = 40;
    ASSERT_TRUE(Initialize());
    const std::string padding(150, '.');
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{FileLoggerTestLimit, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(2);
        }
        for (int i = 0; i < FileLoggerTestLines; ++i) {
            logger_.AddLogItem("line " + std::to_string(i) + padding + "\n", Time(2024, 5, 1));
        }
        logger_.Close();
        const FileLineCounts full = logger_.TakeLineCounts();
        if (full.taken == 0 || full.lost == 0 || full.taken + full.lost != static_cast<std::uint64_t>(FileLoggerTestLines) ||
            logger_.GetWriteFailure().find("File too large") == std::string::npos) {
            _exit(3);
        }
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &unlimited);
        logger_.AddLogItem("after\n", Time(2024, 5, 1));
        logger_.Close();
        const FileLineCounts after = logger_.TakeLineCounts();
        _exit(after.taken == 1 && after.lost == 0 ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "2: no limit, 3: counts or failure text, 4: not taken again";

    const std::string text = ReadFile(folder_ / "2024-05-01.json");
    std::istringstream lines(text);
    std::vector<std::string> read;
    for (std::string line; std::getline(lines, line);) {
        read.push_back(line);
    }
    ASSERT_GE(read.size(), 2u);
    EXPECT_EQ(read.back(), "after");
    for (std::size_t i = 0; i + 1 < read.size(); ++i) {
        EXPECT_EQ(read[i], "line " + std::to_string(i) + padding);
    }
    EXPECT_LE(text.size() - std::string("after\n").size(), FileLoggerTestLimit);
}

TEST(FileLoggerNameTest, RecognisesOnlyOwnLogFileNames) {
    for (const char* name :
         {"2024-05-01.json", "2024-05-01.log", "2024-05-01_1.json", "2024-02-29_2147483647.log", "2000-02-29.json"}) {
        EXPECT_TRUE(FileLogger::IsOwnLogFileName(name)) << name;
    }
    for (const char* name :
         {"2024-05-01.txt", "2024-05-01", "2024-13-01.json", "2023-02-29.json", "2100-02-29.json", "2024-05-01_0.json",
          "2024-05-01_.json", "2024-05-01_2147483648.log", "2024-5-01.log", "2024-05-01.json~", "zzzz-notes.txt"}) {
        EXPECT_FALSE(FileLogger::IsOwnLogFileName(name)) << name;
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Logging
