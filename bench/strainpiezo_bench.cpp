// The simulated compact piezo controller with strain-gauge reader read: its
// I/O settings with a wait should cost little beyond the simulated round
// trip (goal: within 10 us of library work).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "api/zorv_qv_native.h"

namespace {

constexpr const char* StrainPiezoBenchTwin = R"({"PartNumber": "PREWEA", "SerialNumber": 113000001})";

// The library started under a temporary HOME with the twin open and its
// status updates stopped; undone by the destructor.
class StrainPiezoBenchSession {
public:
    StrainPiezoBenchSession() {
        if (mkdtemp(folder_) == nullptr) {
            return;
        }
        setenv("HOME", folder_, 1);
        ok_ = ZORV_Startup(R"({"logging.consoleOutput.level": "None"})") == ZORV_ResultCode_Success &&
              ZORV_CreateSimulation(StrainPiezoBenchTwin) == ZORV_ResultCode_Success &&
              ZORV_Open("113000001", "", ZORV_OperatingMode_Default, &handle_) == ZORV_ResultCode_Success &&
              ZORV_SetStatusMode(handle_, 1) == ZORV_ResultCode_Success;
    }
    ~StrainPiezoBenchSession() {
        ZORV_Close(handle_);
        ZORV_Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    StrainPiezoBenchSession(const StrainPiezoBenchSession&) = delete;
    StrainPiezoBenchSession& operator=(const StrainPiezoBenchSession&) = delete;

    bool Ok() const { return ok_; }
    std::uint32_t Handle() const { return handle_; }

private:
    char folder_[32] = "/tmp/zorv-bench-XXXXXX";
    bool ok_ = false;
    std::uint32_t handle_ = 0;
};

void BM_GetPrewenIoSettingsWithWait(benchmark::State& state) {
    StrainPiezoBenchSession session;
    if (!session.Ok()) {
        state.SkipWithError("the simulated strain-gauge piezo controller could not be opened");
        return;
    }
    for (auto _ : state) {
        ZORV_PZ_PrewenIoSettingsParams settings{};
        if (ZORV_PZ_GetPrewenIoSettingsParams(session.Handle(), &settings, 1000) != ZORV_ResultCode_Success) {
            state.SkipWithError("no I/O settings");
            break;
        }
        benchmark::DoNotOptimize(settings);
    }
}
BENCHMARK(BM_GetPrewenIoSettingsWithWait)->Unit(benchmark::kMicrosecond);

}  // namespace
