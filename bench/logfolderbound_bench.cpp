// Logging at its folder's bound: what one archive costs the file logger
// when the folder holds 100 or 10,000 files, its own files taking just its
// bound. Each iteration is one batch of lines that fills a file, so the day
// file is archived and, the folder being at its bound, the oldest file goes.
// The files found at the start are sparse (their size is what the bound
// counts), so a large folder costs no disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "filesystem/filesystemmanager.h"
#include "filesystem/outfilestream.h"
#include "logging/filelogger.h"
#include "logging/loggingmanager.h"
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
    auto settings = std::make_shared<Settings::SettingsManager>();
    settings->Initialize("logging.fileOutput.maxFolderSize=" + std::to_string(boundMib) +
                         "\nlogging.fileOutput.maxFileSize=" + std::to_string(ArchiveBenchFileKib) +
                         "\nlogging.fileOutput.directory=" + folder.string());
    settings->Start();
    Logging::FileLogger logger(std::make_shared<FileSystem::FileSystemManager>(settings),
                               std::make_shared<File::OutFileStream>());
    Logging::LoggingManager converter(nullptr, nullptr, nullptr);
    SilentLog log;
    if (!logger.Initialize(settings, converter, log)) {
        state.SkipWithError("the file logger did not start");
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    // A file's worth of lines per batch: the first line of the next batch
    // archives the file.
    const std::string line(1023, 'x');
    const std::string record = line + "\n";
    for (auto _ : state) {
        for (std::uint64_t written = 0; written < ArchiveBenchFileKib; ++written) {
            logger.AddLogItem(record, today);
        }
        logger.Close();
    }
    state.SetItemsProcessed(state.iterations());
    std::uint64_t left = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++left;
    }
    state.counters["files_left"] = static_cast<double>(left);
}
BENCHMARK(BM_ArchiveAtTheFolderBound)->Arg(100)->Arg(10000)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

}  // namespace
