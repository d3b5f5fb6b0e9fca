#pragma once

#include <cstdint>
#include <vector>

#include "zorv_qv_native.h"
#include "support/testenvironment.h"

namespace ZorvBench {

// The library started through the C interface under a temporary HOME (so
// nothing lands in the real one) with the console silent; simulations are
// created and devices opened through it. The destructor closes what was
// opened, in order, shuts the library down and removes the folder. Ok()
// is false once any step failed. Benchmark thread only.
class SimulatedSession {
public:
    SimulatedSession() { ok_ = ZORV_Startup(R"({"logging.consoleOutput.level": "None"})") == ZORV_ResultCode_Success; }
    // Started, with the described simulation created.
    explicit SimulatedSession(const char* description) : SimulatedSession() { Create(description); }
    ~SimulatedSession() {
        for (const std::uint32_t handle : handles_) {
            ZORV_Close(handle);
        }
        ZORV_Shutdown();
    }
    SimulatedSession(const SimulatedSession&) = delete;
    SimulatedSession& operator=(const SimulatedSession&) = delete;

    bool Ok() const { return ok_; }

    // Creates the described simulation; false (and not Ok) if refused or
    // after an earlier failure.
    bool Create(const char* description) {
        ok_ = ok_ && ZORV_CreateSimulation(description) == ZORV_ResultCode_Success;
        return ok_;
    }
    // Opens the device; its handle, or 0 (and not Ok) if it fails or after
    // an earlier failure.
    std::uint32_t Open(const char* serialNumber) {
        std::uint32_t handle = 0;
        ok_ = ok_ && ZORV_Open(serialNumber, "", ZORV_OperatingMode_Default, &handle) == ZORV_ResultCode_Success;
        if (!ok_) {
            return 0;
        }
        handles_.push_back(handle);
        return handle;
    }
    // Opens the device and stops its status updates; as Open.
    std::uint32_t OpenQuiet(const char* serialNumber) {
        const std::uint32_t handle = Open(serialNumber);
        ok_ = handle != 0 && ZORV_SetStatusMode(handle, 1) == ZORV_ResultCode_Success;
        return ok_ ? handle : 0;
    }

private:
    // First, so it goes last.
    Corvelin::MotionControl::Testing::TemporaryHome home_;
    bool ok_ = false;
    std::vector<std::uint32_t> handles_;
};

}  // namespace ZorvBench
