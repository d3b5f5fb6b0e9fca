#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/startedlibrary.h"

namespace Corvelin::MotionControl::Testing {

// Simulated products opened through the C interface, as an application
// opens them, under a library started for the test (StartedLibrary, whose
// arguments it takes). The steps report through GoogleTest assertions; a
// fatal one stops the test at the caller:
//
//   Testing::OpenedSimulation product;
//   ASSERT_NO_FATAL_FAILURE(product.Open(description, "27000001"));
//   EXPECT_EQ(ZORV_Home(product.handle, 60000), ZORV_ResultCode_Success);
//
// The destructor closes every handle the steps opened and still open (the
// last first), removes every simulation they created and not removed (each
// expected to give 0), unregisters its handlers and shuts the library down.
//
// One per test, on the test's thread; the steps block for as long as the
// C calls they make. A recorder given to a callback of a device opened here
// must be declared before this object, so that it outlives the library.
class OpenedSimulation {
public:
    explicit OpenedSimulation(const std::string& connections = "", int loggingInterval = 10,
                              const std::string& moreSettings = "");
    ~OpenedSimulation();

    OpenedSimulation(const OpenedSimulation&) = delete;
    OpenedSimulation& operator=(const OpenedSimulation&) = delete;

    // The usual start: creates the simulation of `description`, waits until
    // the device list has announced one device more, and opens `device` with
    // the default modes into `handle`.
    void Open(const std::string& description, const std::string& device);

    // The steps one by one. Create makes the simulation (`changes` sees its
    // announcements; it waits for none); OpenDevice opens `device` into
    // `opened`, and into `handle` too while that is still 0.
    void Create(const std::string& description);
    void OpenDevice(const std::string& device, std::uint32_t& opened,
                    ZORV_OperatingMode modes = ZORV_OperatingMode_Default);
    // Closes or removes now, as a test step: the result of ZORV_Close or
    // ZORV_RemoveSimulation, and the destructor leaves that one alone.
    ZORV_ResultCode Close(std::uint32_t opened);
    ZORV_ResultCode Remove(const std::string& description);
    // For a test of the shutdown itself: the destructor leaves the
    // simulations to it (it still closes the handles).
    void LeaveSimulationsToShutdown() { leaveSimulations_ = true; }

    // Lets the log lines at `level` and above reach `lines` (the library's
    // `events` takes every line from Information up), until the destructor.
    void RecordLinesFrom(ZORV_LogLevel level);

    // Declared first: outlives the library's callbacks.
    CallbackRecorder lines;
    CallbackRecorder changes;
    StartedLibrary library;
    // The first handle opened here.
    std::uint32_t handle = 0;

private:
    std::vector<std::string> created_;
    std::vector<std::uint32_t> opened_;
    bool watchingChanges_ = false;
    bool recordingLines_ = false;
    bool leaveSimulations_ = false;
};

}  // namespace Corvelin::MotionControl::Testing
