// Logging at its folder's bound: what one archive costs the file logger
// when the folder holds 100 or 10,000 files, its own files taking just its
// bound, and when it also holds thousands of files it cannot remove
// (another user's, of an earlier day) or of other names, at a bound of 0
// and of 1 MiB. Each
// iteration is one batch of lines that fills a file, so the day file is
// archived and, the folder being at its bound, the oldest file goes.
// The files found at the start are sparse (their size is what the bound
// counts), so a large folder costs no disk.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "filesystem/filesystemmanager.h"
#include "filesystem/outfilestream.h"
#include "logging/filelogger.h"
#include "logging/loggingmanager.h"
#include "loggingstack.h"
#include "settings/settingsmanager.h"
#include "support/testenvironment.h"

namespace {

using namespace Corvelin::MotionControl;

// The lines the file logger has to tell go nowhere.
class SilentLog final : public Logging::IAddTextToLog {
public:
    ResultCode AddTextToLog(Logging::LogLevel, Logging::LogCategory, const std::string&) override {
        return ResultCode::Success;
    }
};

constexpr std::uint64_t ArchiveBenchFileKib = 16;
// The users who own the files the logger may not remove, and whom the
// logger's process acts as.
constexpr uid_t OwnerOfTheOthers = 65534;
constexpr uid_t OrdinaryUser = 65533;

// A file logger writing into `folder` at `boundMib`, with files of
// ArchiveBenchFileKib.
struct BenchFileLogger {
    BenchFileLogger(const std::filesystem::path& folder, std::uint64_t boundMib)
        : settings(std::make_shared<Settings::SettingsManager>()) {
        settings->Initialize("logging.fileOutput.maxFolderSize=" + std::to_string(boundMib) +
                             "\nlogging.fileOutput.maxFileSize=" + std::to_string(ArchiveBenchFileKib) +
                             "\nlogging.fileOutput.directory=" + folder.string());
        settings->Start();
        started = logger.Initialize(settings, converter, log);
        const std::time_t now = std::time(nullptr);
        localtime_r(&now, &today);
    }

    // A file's worth of lines: the first line of the next batch archives
    // the file.
    void WriteFileWorth() {
        for (std::uint64_t written = 0; written < ArchiveBenchFileKib; ++written) {
            logger.AddLogItem(record, today);
        }
        logger.Close();
    }

    std::shared_ptr<Settings::SettingsManager> settings;
    Logging::FileLogger logger{std::make_shared<FileSystem::FileSystemManager>(settings),
                               std::make_shared<File::OutFileStream>()};
    Logging::LoggingManager converter{nullptr, nullptr, nullptr};
    SilentLog log;
    bool started = false;
    std::tm today{};
    const std::string record = std::string(1023, 'x') + "\n";
};

std::uint64_t FilesIn(const std::filesystem::path& folder) {
    std::uint64_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
    }
    return files;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Arg: the files in the folder. The bound is the MiB they fill at 16 KiB
// each (rounded up), and each is given an equal share of it.
void BM_ArchiveAtTheFolderBound(benchmark::State& state) {
    const auto files = static_cast<std::uint64_t>(state.range(0));
    const std::uint64_t boundMib = (files * ArchiveBenchFileKib + 1023) / 1024;
    const Testing::TemporaryHome home;
    const std::filesystem::path folder = home.Path() / "bound";
    std::filesystem::create_directories(folder);
    for (std::uint64_t file = 1; file <= files; ++file) {
        const std::filesystem::path path = folder / ("2020-01-01_" + std::to_string(file) + ".json");
        std::ofstream(path, std::ios::binary).put('\n');
        std::filesystem::resize_file(path, (boundMib << 20) / files);
    }
    BenchFileLogger bench(folder, boundMib);
    if (!bench.started) {
        state.SkipWithError("the file logger did not start");
        return;
    }
    for (auto _ : state) {
        bench.WriteFileWorth();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["files_left"] = static_cast<double>(FilesIn(folder));
}
BENCHMARK(BM_ArchiveAtTheFolderBound)->Arg(100)->Arg(10000)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

// Another user's files of an earlier day in `folder`, 1 KiB each, in a
// folder every user may write but each may only remove its own files from
// (as /tmp); false when they cannot be given away.
bool MakeUnremovableFiles(const std::filesystem::path& folder, std::uint64_t files) {
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    for (std::uint64_t file = 1; file <= files; ++file) {
        const std::filesystem::path path = folder / ("2020-01-01_" + std::to_string(file) + ".json");
        std::ofstream(path, std::ios::binary).put('\n');
        std::filesystem::resize_file(path, 1024);
        if (::chown(path.c_str(), OwnerOfTheOthers, OwnerOfTheOthers) != 0) {
            return false;
        }
    }
    return true;
}

// The process acts as an ordinary user (not root, who may remove anyone's
// files) while it lives, and as root again after.
class ActingAsAnOrdinaryUser {
public:
    ActingAsAnOrdinaryUser() : acting_(::seteuid(OrdinaryUser) == 0) {}
    ~ActingAsAnOrdinaryUser() {
        if (acting_) {
            static_cast<void>(::seteuid(0));
        }
    }
    ActingAsAnOrdinaryUser(const ActingAsAnOrdinaryUser&) = delete;
    ActingAsAnOrdinaryUser& operator=(const ActingAsAnOrdinaryUser&) = delete;
    bool Acting() const { return acting_; }

private:
    const bool acting_;
};

// The folder of the benchmarks below: another user's files of an earlier
// day (MakeUnremovableFiles), the process acting as an ordinary user while
// it lives. Error() says why it could not be made (it needs root), null when
// it was.
class UnremovableFolder {
public:
    explicit UnremovableFolder(std::uint64_t files) : folder_(home_.Path() / "unremovable") {
        if (::geteuid() != 0) {
            error_ = "needs root to make another user's files";
            return;
        }
        if (!MakeUnremovableFiles(folder_, files)) {
            error_ = "cannot give a file to another user";
            return;
        }
        std::filesystem::permissions(home_.Path(), std::filesystem::perms::all);
        acting_.emplace();
        if (!acting_->Acting()) {
            error_ = "cannot act as an ordinary user";
        }
    }
    const char* Error() const { return error_; }
    const std::filesystem::path& Path() const { return folder_; }

private:
    const Testing::TemporaryHome home_;
    const std::filesystem::path folder_;
    const char* error_ = nullptr;
    // Last, so that root removes the home again.
    std::optional<ActingAsAnOrdinaryUser> acting_;
};

// Archives a file's worth of lines again and again in `folder`, whatever
// else it holds, at a bound of `boundMib`: the process's CPU per archive,
// listings included, and the files left at the end.
void MeasureArchivesIn(benchmark::State& state, const std::filesystem::path& folder, std::uint64_t boundMib) {
    BenchFileLogger bench(folder, boundMib);
    if (!bench.started) {
        state.SkipWithError("the file logger did not start");
        return;
    }
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        bench.WriteFileWorth();
    }
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    state.SetItemsProcessed(state.iterations());
    state.counters["cpu_us_per_archive"] = cpu * 1e6 / static_cast<double>(state.iterations());
    state.counters["files_left"] = static_cast<double>(FilesIn(folder));
}

// Args: the bound in MiB (0: only today's day files stay), and the files of
// 1 KiB of another user, of an earlier day, in the folder: the bound would
// have them go, but the logger, acting as an ordinary user, may not remove
// them. What one archive costs (cpu_us_per_archive, the process's CPU,
// listings included) is to stay the same however many there are. Needs
// root, to give the files away.
void BM_ArchiveBesideUnremovableFiles(benchmark::State& state) {
    const auto boundMib = static_cast<std::uint64_t>(state.range(0));
    const UnremovableFolder unremovable(static_cast<std::uint64_t>(state.range(1)));
    if (unremovable.Error() != nullptr) {
        state.SkipWithError(unremovable.Error());
        return;
    }
    const std::filesystem::path& folder = unremovable.Path();
    MeasureArchivesIn(state, folder, boundMib);
}
BENCHMARK(BM_ArchiveBesideUnremovableFiles)
    ->Args({0, 3000})
    ->Args({0, 20000})
    ->Args({1, 3000})
    ->Args({1, 20000})
    ->MinTime(2.0)
    ->Unit(benchmark::kMicrosecond);

// Args: the bound in MiB, and the files of 1 KiB of other names in the
// folder (another application's, say), which the bound does not count.
// What one archive costs (cpu_us_per_archive) is to stay the same however
// many there are.
void BM_ArchiveBesideOtherNames(benchmark::State& state) {
    const auto boundMib = static_cast<std::uint64_t>(state.range(0));
    const auto files = static_cast<std::uint64_t>(state.range(1));
    const Testing::TemporaryHome home;
    const std::filesystem::path folder = home.Path() / "othernames";
    std::filesystem::create_directories(folder);
    for (std::uint64_t file = 1; file <= files; ++file) {
        const std::filesystem::path path = folder / ("other-" + std::to_string(file) + ".txt");
        std::ofstream(path, std::ios::binary).put('\n');
        std::filesystem::resize_file(path, 1024);
    }
    MeasureArchivesIn(state, folder, boundMib);
}
BENCHMARK(BM_ArchiveBesideOtherNames)
    ->Args({0, 3000})
    ->Args({0, 20000})
    ->Args({1, 3000})
    ->Args({1, 20000})
    ->MinTime(2.0)
    ->Unit(benchmark::kMicrosecond);

// As above, through the logging stack at `logging.interval` 0 in files of
// 1 KiB, a caller waiting for each line to be written: the lines (calls) it
// gets in per 8 seconds.
void BM_LinesBesideUnremovableFiles(benchmark::State& state) {
    const auto boundMib = static_cast<std::uint64_t>(state.range(0));
    const UnremovableFolder unremovable(static_cast<std::uint64_t>(state.range(1)));
    if (unremovable.Error() != nullptr) {
        state.SkipWithError(unremovable.Error());
        return;
    }
    const std::filesystem::path& folder = unremovable.Path();
    ZorvBench::LoggingStack stack(
        "logging.consoleOutput.level=None\nlogging.interval=0"
        "\nlogging.fileOutput.maxFileSize=1\nlogging.fileOutput.maxFolderSize=" +
        std::to_string(boundMib) + "\nlogging.fileOutput.directory=" + folder.string());
    const auto logger = stack.Logger();
    const std::string message = "a call's line " + std::string(200, 'x');
    // The stack's own first line (the log folder's) is written first.
    if (!stack.WaitForFileLines(1)) {
        state.SkipWithError("the folder line was not written within a minute");
        return;
    }
    std::uint64_t lines = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        logger->LogLine(Logging::LogLevel::Information, Logging::LogCategory::NativeApi, message);
        ++lines;
        if (!stack.WaitForFileLines(lines + 1)) {
            state.SkipWithError("a line was not written within a minute");
            return;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["calls_per_8s"] = static_cast<double>(lines) * 8.0 / seconds;
}
BENCHMARK(BM_LinesBesideUnremovableFiles)
    ->Args({0, 3000})
    ->Args({0, 20000})
    ->MinTime(8.0)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
