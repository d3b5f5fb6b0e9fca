// The simulated benchtop piezo controllers at rest and read: an open
// three-bay rack whose channels run no action and whose status updates are
// stopped should wake no thread (idle CPU and context switches over two
// seconds), and reading the single-channel unit's output voltage with a
// wait should cost little beyond the simulated round trip (goal: within
// 10 us of library work).
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "api/zorv_qv_native.h"

namespace {

constexpr const char* PiezoBenchRack =
    R"({"PartNumber": "YARRIC", "SerialNumber": 71000001, "Channels": [)"
    R"({"SerialNumber": 91000001, "BayNumber": 1}, {"SerialNumber": 91000002, "BayNumber": 2},)"
    R"({"SerialNumber": 91000003, "BayNumber": 3}]})";
constexpr const char* PiezoBenchSingle = R"({"PartNumber": "YARRIA", "SerialNumber": 41000001})";

double PiezoBenchProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

long PiezoBenchContextSwitches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// The library started under a temporary HOME with the described simulation
// created and the named devices open, the channels' status updates stopped
// (the rack's main unit has none); undone by the destructor.
class PiezoBenchSession {
public:
    PiezoBenchSession(const char* description, const std::vector<const char*>& units,
                      const std::vector<const char*>& channels) {
        if (mkdtemp(folder_) == nullptr) {
            return;
        }
        setenv("HOME", folder_, 1);
        ok_ = ZORV_Startup(R"({"logging.consoleOutput.level": "None"})") == ZORV_ResultCode_Success &&
              ZORV_CreateSimulation(description) == ZORV_ResultCode_Success;
        for (const char* serialNumber : units) {
            ok_ = ok_ && Open(serialNumber) != 0;
        }
        for (const char* serialNumber : channels) {
            const std::uint32_t handle = ok_ ? Open(serialNumber) : 0;
            ok_ = handle != 0 && ZORV_SetStatusMode(handle, 1) == ZORV_ResultCode_Success;
        }
    }
    ~PiezoBenchSession() {
        for (const std::uint32_t handle : handles_) {
            ZORV_Close(handle);
        }
        ZORV_Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    PiezoBenchSession(const PiezoBenchSession&) = delete;
    PiezoBenchSession& operator=(const PiezoBenchSession&) = delete;

    bool Ok() const { return ok_; }
    std::uint32_t Handle(std::size_t index) const { return handles_.at(index); }

private:
    std::uint32_t Open(const char* serialNumber) {
        std::uint32_t handle = 0;
        if (ZORV_Open(serialNumber, "", ZORV_OperatingMode_Default, &handle) != ZORV_ResultCode_Success) {
            return 0;
        }
        handles_.push_back(handle);
        return handle;
    }

    char folder_[32] = "/tmp/zorv-bench-XXXXXX";
    bool ok_ = false;
    std::vector<std::uint32_t> handles_;
};

void BM_IdleBenchtopPiezoRack(benchmark::State& state) {
    for (auto _ : state) {
        PiezoBenchSession session(PiezoBenchRack, {"71000001"}, {"91000001", "91000002", "91000003"});
        if (!session.Ok()) {
            state.SkipWithError("the simulated benchtop piezo rack could not be opened");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double cpuStart = PiezoBenchProcessSeconds();
        const long switchesStart = PiezoBenchContextSwitches();
        const auto idleStart = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const std::chrono::duration<double> idle = std::chrono::steady_clock::now() - idleStart;
        state.counters["idle_cpu_percent"] = 100.0 * (PiezoBenchProcessSeconds() - cpuStart) / idle.count();
        // The sleeping benchmark thread itself accounts for one or two.
        state.counters["context_switches"] = static_cast<double>(PiezoBenchContextSwitches() - switchesStart);
    }
}
BENCHMARK(BM_IdleBenchtopPiezoRack)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GetPiezoOutputVoltageWithWait(benchmark::State& state) {
    PiezoBenchSession session(PiezoBenchSingle, {}, {"41000001"});
    if (!session.Ok()) {
        state.SkipWithError("the simulated single-channel benchtop piezo controller could not be opened");
        return;
    }
    for (auto _ : state) {
        std::int16_t voltage = 0;
        if (ZORV_PZ_GetOutputVoltage(session.Handle(0), &voltage, 1000) != ZORV_ResultCode_Success) {
            state.SkipWithError("no output voltage");
            break;
        }
        benchmark::DoNotOptimize(voltage);
    }
}
BENCHMARK(BM_GetPiezoOutputVoltageWithWait)->Unit(benchmark::kMicrosecond);

}  // namespace
