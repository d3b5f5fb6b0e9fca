/*
 * Times converting single positions to and from calibrated values through a calibration table of
 * 100,000 rows. One table object writes the rows to a temporary file and has the calibration
 * feature load it. Both benchmarks share that object and run the same loop, which differs only in
 * the conversion called. If the file was not applied, they are skipped with an error.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "devices/converters/converterunit.h"
#include "devices/converters/unitprovider.h"
#include "devices/features/drive/motorunitconverterdevicefeature.h"
#include "devices/features/stage/calibrationdevicefeature.h"
#include "filesystem/filesystemmanager.h"
#include "filesystem/infilestream.h"
#include "settings/settingsmanager.h"

namespace {

using namespace Corvelin::MotionControl;

constexpr std::int32_t Points = 100000;
constexpr std::int32_t Spacing = 1000;

// Every status update and move converts a position, so a large table must
// still convert in a few lookups.
class CalibrationTable {
public:
    // The process id in the file name keeps benchmark processes running at once from overwriting
    // each other's table.
    CalibrationTable()
        : path_(std::filesystem::temp_directory_path() /
                ("zorv_calibration_bench_" + std::to_string(getpid()) + ".dat")) {
        {
            // The inner scope closes the stream, so every row is flushed before the file is
            // applied below.
            std::ofstream file(path_, std::ios::binary);
            for (std::int32_t i = 0; i < Points; ++i) {
                // Odd rows are shifted by 10, giving 0,0 then 1010,1000 then 2000,2000, so no
                // single scale factor fits the table.
                file << (i * Spacing + (i % 2) * 10) << ',' << (i * Spacing) << '\n';
            }
        }
        feature_.Initialize(&converter_);
        applied_ = converter_.Initialize(Devices::Converters::ConverterUnit::Millimetres, 1.0, 1.0, 1.0) ==
                       ResultCode::Success &&
                   feature_.ApplyCalibrationFile(path_.string()) == ResultCode::Success;
    }
    ~CalibrationTable() { std::filesystem::remove(path_); }
    CalibrationTable(const CalibrationTable&) = delete;
    CalibrationTable& operator=(const CalibrationTable&) = delete;

    bool Applied() const { return applied_; }
    Devices::Features::CalibrationDeviceFeature& Feature() { return feature_; }

private:
    std::filesystem::path path_;
    Devices::Features::MotorUnitConverterDeviceFeature converter_{std::make_shared<Devices::Converters::UnitProvider>()};
    // Declared after the converter whose address it is given, so it is destroyed first.
    Devices::Features::CalibrationDeviceFeature feature_{
        "bench", nullptr,
        std::make_shared<FileSystem::FileSystemManager>(std::make_shared<Settings::SettingsManager>()),
        std::make_shared<File::InFileStream>()};
    bool applied_ = false;
};

CalibrationTable& Table() {
    // Built on the first call, which comes before the timed loop, so writing and loading the file
    // is not measured.
    static CalibrationTable* table = new CalibrationTable();
    return *table;
}

template <ResultCode (Devices::Features::CalibrationDeviceFeature::*Convert)(std::int32_t, std::int32_t*)>
void ConvertAcrossTheTable(benchmark::State& state) {
    CalibrationTable& table = Table();
    if (!table.Applied()) {
        state.SkipWithError("the calibration file was not applied");
        return;
    }
    constexpr std::uint32_t range = static_cast<std::uint32_t>(Points - 1) * Spacing;
    std::uint32_t position = 1;
    for (auto _ : state) {
        std::int32_t out = 0;
        benchmark::DoNotOptimize((table.Feature().*Convert)(static_cast<std::int32_t>(position), &out));
        benchmark::DoNotOptimize(out);
        // Each step advances 9,795,803, nearly 9,800 rows; from 1, the eleventh step passes the
        // end and wraps to 7,754,834.
        position = (position + 7919U * 1237U) % range;  // strides over the whole table
    }
}

void BM_CalibrationToCalibratedValue(benchmark::State& state) {
    ConvertAcrossTheTable<&Devices::Features::CalibrationDeviceFeature::ToCalibratedValue>(state);
}
BENCHMARK(BM_CalibrationToCalibratedValue);

void BM_CalibrationFromCalibratedValue(benchmark::State& state) {
    ConvertAcrossTheTable<&Devices::Features::CalibrationDeviceFeature::FromCalibratedValue>(state);
}
BENCHMARK(BM_CalibrationFromCalibratedValue);

}  // namespace
